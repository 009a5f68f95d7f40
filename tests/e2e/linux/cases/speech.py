"""The spoken reply at a private sound server: heard after the notice,
cut off by closing, and silent without espeak-ng's data.
"""

import os
import time

from harness.actions import (answer_and_wait_for_speech, answers_name_and_closes, ask, dismiss_by,
                             open_notice, takes_input_again)
from harness.atspi import label_texts
from harness.audio import SPEECH_PROBE, SinkRecording, pulse_streams, speech_match, speech_workdir
from harness.checks import check, pump, stays, wait_for
from harness.program import Program
from harness.texts import LONG_REPLY_PHRASE, OTHER_REPLY, REPLY, REPLY_PHRASE
from harness.x11 import key


def case_speech_reply_heard():
    check(SPEECH_PROBE and os.environ.get("PULSE_SERVER"), "needs run-case.sh --pulse")
    recording = SinkRecording(os.path.join(speech_workdir(), "heard.raw"))
    program = Program()
    box = ask(program, REPLY_PHRASE)
    texts = label_texts(box)
    check(texts and texts[0] == REPLY, f"notice text {texts!r}")
    # Nothing is spoken while the notice is up: a reply is heard 0.02 to
    # 0.08 s after it is asked for (measured at load 5).
    pump(1.0)
    check(recording.loud_seconds() == 0, "speech before the notice was dismissed")
    dismiss_by(box, "Return")
    takes_input_again(program)
    wait_for("the reply to be spoken", lambda: recording.loud_seconds() > 0.1, 10)
    recording.wait_until_quiet()  # REPLY lasts 1.2 s
    recording.stop()
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
    same, other = speech_match(recording.path, [REPLY, OTHER_REPLY])
    check(same >= 0.9, f"the reply heard is not {REPLY} (correlation {same})")
    check(other <= 0.5, f"a different reply matches what was heard ({other})")


def case_speech_close_while_speaking():
    check(SPEECH_PROBE and os.environ.get("PULSE_SERVER"), "needs run-case.sh --pulse")
    recording = SinkRecording(os.path.join(speech_workdir(), "heard.raw"))
    program = Program()
    # The date and time take about 7 s to say.
    box = ask(program, LONG_REPLY_PHRASE)
    dismiss_by(box, "Return")
    wait_for("the reply to be spoken", lambda: recording.loud_seconds() > 0.3, 10)
    started = time.monotonic()
    key("Escape")
    status = program.wait_exit(6.0)
    took = time.monotonic() - started
    pump(0.1)  # the monitor's last block before the exit
    heard_at_exit = recording.loud_seconds()
    pump(1.0)
    recording.stop()
    heard_after = recording.loud_seconds() - heard_at_exit
    print(f"exit status {status} {took:.2f} s after Esc; speech heard {heard_at_exit:.2f} s before, "
          f"{heard_after:.2f} s after")
    check(status == 0, f"exit status {status}")
    # The reply lasts about 7 s and Esc came 0.3 s into it: an exit that
    # waited for the speech would take over 6 s. 4 s leaves a loaded machine
    # time to tear the window down.
    check(took < 4.0, f"closing took {took:.2f} s: the speech held it up")
    check(heard_after < 0.15, "the speech went on after the program ended")


def case_no_espeak_data():
    # espeak-ng reads its data from ESPEAK_DATA_PATH: an empty folder leaves
    # the program without a voice, answering in silence.
    empty = os.path.join(os.environ["XDG_RUNTIME_DIR"], "no-espeak-data")
    os.makedirs(empty, exist_ok=True)
    program = Program(env=dict(os.environ, ESPEAK_DATA_PATH=empty))
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "Return")
    stays("silence", lambda: pulse_streams(program, "sink-inputs") == 0 and program.running(), 1.5)
    answers_name_and_closes(program)


def case_speaks_with_espeak_data():
    # The control of the case above: with its data, the reply is heard.
    program = Program()
    answer_and_wait_for_speech(program, REPLY_PHRASE)
    answers_name_and_closes(program)
