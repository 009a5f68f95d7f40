"""Dictation (语音识别): run inside tests/support/with-pulse-session.sh,
whose default source hears what is played into the mic_feed sink, or
with no sound server at all.
"""

import os
import time

from harness.actions import type_text
from harness.audio import play_into_microphone, recording_streams
from harness.checks import check, stays, wait_for
from harness.program import DICTATION_EXE, Program
from harness.x11 import click_centre, key


def start_dictation(program):
    """Clicks 按钮2 and waits for the program's recording stream."""
    check(recording_streams() == 0, "something records before the click")
    clicked = time.monotonic()
    click_centre(program.control("按钮2"))
    wait_for("the program to record", lambda: recording_streams() == 1, 5)
    print(f"click to recording: {(time.monotonic() - clicked) * 1000:.0f} ms")


def close_while_dictating(program):
    closing = time.monotonic()
    key("Escape")
    status = program.wait_exit()
    print(f"close while dictating to exit: {(time.monotonic() - closing) * 1000:.0f} ms")
    check(status == 0, f"exit status {status}")
    check(recording_streams() == 0, "a recording stream outlived the program")


def case_dictation_recognized_event():
    # The probe is the program plus a handler on 语音识别1's recognized event
    # that logs the GBK bytes it is given.
    log = os.path.join(os.environ["XDG_RUNTIME_DIR"], "recognized.log")
    program = Program(DICTATION_EXE, dict(os.environ, QIDUO_RECOGNIZED_LOG=log))
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_text(program, "hello")
    start_dictation(program)
    played = time.monotonic()
    play_into_microphone("goforward.raw")

    def logged():
        if not os.path.exists(log):
            return None
        with open(log) as lines:
            return lines.read().split() or None
    heard = wait_for("the recognized event", logged, 20)
    print(f"recognized raised {time.monotonic() - played:.2f} s after playback began")
    check(heard == ["go forward ten meters".encode("gbk").hex()], f"recognized with {heard}")
    check(program.edit_text() == "hello" and program.no_dialog(), "the program reacted")
    close_while_dictating(program)


def case_dictation_changes_nothing():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_text(program, "hello")
    start_dictation(program)
    play_into_microphone("goforward.raw").wait(15)
    # Recognition ends within about a second of the speech (see the case above).
    stays("编辑框1 unchanged and no notice",
          lambda: program.edit_text() == "hello" and program.no_dialog(), 4.0)
    check(recording_streams() == 1, "dictation stopped by itself")
    # Active: a second click starts nothing more.
    click_centre(program.control("按钮2"))
    stays("one recording stream", lambda: recording_streams() == 1, 1.0)
    close_while_dictating(program)


def case_dictation_close_at_once():
    # Closed while the speech model is still loading.
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    start_dictation(program)
    close_while_dictating(program)


def case_dictation_without_audio_server():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    button = program.control("按钮2")
    for _ in range(3):
        click_centre(button)
    stays("no notice, the program running",
          lambda: program.no_dialog() and program.running(), 1.0)
    click_centre(program.control("编辑框1"))
    type_text(program, "ok")
    check(program.edit_text() == "ok", "the window does not take input")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
