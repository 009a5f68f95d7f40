"""Faults around the program: the sound server killed while it speaks or
records, and the conversation under valgrind memcheck.
"""

import os

from harness.actions import (answer_and_wait_for_speech, answers_name_and_closes, clear_edit_box,
                             dismiss_by, open_notice)
from harness.atspi import label_texts
from harness.audio import kill_sound_server, pulse_streams
from harness.checks import check, stays, wait_for
from harness.program import Program, WRAPPER
from harness.texts import LONG_REPLY_PHRASE, REPLY, REPLY_PHRASE
from harness.x11 import click_centre, key


def case_audio_server_killed_while_speaking():
    program = Program()
    answer_and_wait_for_speech(program, LONG_REPLY_PHRASE)
    kill_sound_server()
    stays("the program after the sound server died",
          lambda: program.running() and program.no_dialog(), 1.0)
    # Answers go on, silent; dictation fails quietly.
    clear_edit_box(program)
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "Return")
    click_centre(program.control("按钮2"))
    stays("nothing shown by 语音识别", lambda: program.running() and program.no_dialog()
          and len(program.xwindows()) == 1, 1.0)
    answers_name_and_closes(program)


def case_audio_server_killed_while_dictating():
    program = Program()
    click_centre(program.control("按钮2"))
    wait_for("dictation to record", lambda: pulse_streams(program, "source-outputs") > 0, 30)
    kill_sound_server()
    stays("the program after the sound server died",
          lambda: program.running() and program.no_dialog(), 1.5)
    click_centre(program.control("按钮2"))
    stays("a further 语音识别 click", lambda: program.running() and program.no_dialog(), 1.0)
    answers_name_and_closes(program)


def case_valgrind_conversation():
    # The whole conversation under memcheck: start, a phrase answered, the
    # notice dismissed, Esc. valgrind's exit status is 99 on any error or
    # definite leak.
    check(WRAPPER and WRAPPER[0] == "valgrind", "run with run-case.sh --valgrind")
    program = Program()
    # Set through AT-SPI: xdotool's remapped keys for Chinese come and go
    # faster than the program reads them under valgrind.
    program.control("编辑框1").queryEditableText().setTextContents(REPLY_PHRASE)
    wait_for("the phrase in 编辑框1", lambda: program.edit_text() == REPLY_PHRASE)
    click_centre(program.control("按钮1"))
    box = program.dialog()
    texts = label_texts(box)
    check(texts and texts[0] == REPLY, f"notice text {texts!r}")
    dismiss_by(box, "OK")
    wait_for("the notice to close", program.no_dialog)
    # With a sound server, the speech thread and PulseAudio are in the run.
    if os.environ.get("QIDUO_E2E_PULSE_PID_FILE"):
        wait_for("the reply to be spoken", lambda: pulse_streams(program, "sink-inputs") > 0, 10)
    key("Escape")
    status = program.wait_exit(6)
    log = os.environ.get("QIDUO_E2E_VALGRIND_LOG", "")
    check(status == 0, f"exit status {status} under valgrind (log in {log})")
