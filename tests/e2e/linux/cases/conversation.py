"""End-to-end cases of the whole conversation: each phrase typed on the
keyboard into the real program, its notice read back, its reply heard at the
private null sink after the notice was dismissed, and its site caught by the
URL recorder after that. Run by run-conversation.sh:

    driver.py CASE

The clock is pinned with libfaketime, which the program does not know about.
It lets the running clock go on in the case where the hour turns while a
notice is up.
"""

import array
import os
import re
import time

import harness.texts
from harness.actions import clear_edit_box, dismiss_by
from harness.atspi import label_texts
from harness.checks import CaseFailed, check, pump, stays, wait_for
from harness.commands import run
from harness.listening import Recorder, heard_score, type_phrase, wait_for_speech
from harness.program import Program, pinned_clock_environment
from harness.texts import HOME_PAGE_URL, HOUR_PHRASE, REPLY_PHRASE, hour_reply
from harness.urls import check_url_handler, recorded_urls
from harness.x11 import click_centre, key

SPEECH_PROBE = os.environ.get("QIDUO_SPEECH_PROBE", "")
# The ten rows of the phrase table with the clock pinned (harness.texts), and
# texts one step away from a phrase: no notice, no sound, no site.
PHRASES = harness.texts.PHRASES
NEAR_MISSES = harness.texts.NEAR_MISSES + ["你的名字"]

# What is heard must match the voice's own rendering of the reply at least
# this well (listening.heard_score), and better by this margin than another
# reply. Measured here: 0.75 to 1.0 for the reply, even with a dropout in
# playback on a loaded machine; 0.1 to 0.5 for other replies.
SAME_REPLY = 0.7
MARGIN = 0.2


def workdir():
    return os.environ.get("XDG_RUNTIME_DIR", "/tmp")


def references(texts):
    """The texts as the program's voice renders them when it says them one
    after the other, each in a raw file. espeak-ng carries some state from
    one utterance to the next, so a reply sounds a little different after
    another: the references are made in the order the program speaks."""
    paths = [os.path.join(workdir(), f"reference{i}.raw") for i in range(len(texts))]
    arguments = [value for pair in zip(texts, paths) for value in pair]
    result = run(SPEECH_PROBE, "capture", *arguments, timeout=60)
    check(result.returncode == 0, f"capture of the replies failed: {result.stderr}")
    return paths


def load_raw(path):
    pcm = array.array("h")
    with open(path, "rb") as raw:
        pcm.frombytes(raw.read())
    return pcm


def correlations(recording, reference_paths):
    result = run(SPEECH_PROBE, "match", recording, *reference_paths, timeout=30)
    check(result.returncode == 0, f"match failed: {result.stderr}")
    return [float(line.split()[1]) for line in result.stdout.splitlines()]


def case_conversation_heard():
    check(SPEECH_PROBE and os.environ.get("PULSE_SERVER"), "needs run-conversation.sh")
    check_url_handler(True)
    check(re.fullmatch(r"http://www\.[^/]+/", HOME_PAGE_URL),
          f"home page {HOME_PAGE_URL!r}")
    replies = [reply for _, reply, _ in PHRASES]
    rendered = references(replies)
    program = Program(env=pinned_clock_environment())
    urls = []
    for row, (phrase, reply, url) in enumerate(PHRASES, 1):
        where = f"row {row} ({phrase})"
        clear_edit_box(program)
        type_phrase(program, phrase)
        recording = Recorder(os.path.join(workdir(), f"row{row}.raw"))
        click_centre(program.control("按钮1"))
        box = program.dialog()
        texts = [t for t in label_texts(box) if t]
        check(texts == [reply], f"{where}: the notice reads {texts!r}, not {reply!r}")
        # While the notice is up: nothing spoken, nothing opened. Once the
        # notice is dismissed the reply is heard 0.02 to 0.08 s later and the
        # site is at the recorder within 0.04 s (measured at load 5): a reply
        # or site that came early would show well within 1 s.
        stays(f"{where}: silence and no URL while the notice is up",
              lambda: not recording.loud_windows() and recorded_urls() == urls,
              1.0)
        dismissed_at = len(recording.samples())
        dismiss_by(box, "Return")
        wait_for(f"{where}: the notice to close", program.no_dialog)
        if url is not None:
            urls.append(url)
            wait_for(f"{where}: {url} at the browser (got {recorded_urls()})",
                     lambda: recorded_urls() == urls, 10)
        try:
            wait_for_speech(recording, dismissed_at)
        except CaseFailed as failure:
            raise CaseFailed(f"{where}: {failure}")
        recording.stop()
        stays(f"{where}: no other URL", lambda: recorded_urls() == urls, 0.2)
        # The reply heard is this row's, not another's.
        other = 5 if row != 5 else 1
        heard = recording.samples()
        same_score, poor = heard_score(heard, load_raw(rendered[row - 1]))
        other_score, _ = heard_score(heard, load_raw(rendered[other - 1]))
        other = replies[other - 1]
        print(f"{where}: heard {reply} (score {same_score:.3f}, {poor} pieces poor;"
              f" {other} {other_score:.3f})")
        check(same_score >= SAME_REPLY, f"{where}: what was heard is not {reply!r} ({same_score})")
        check(same_score >= other_score + MARGIN,
              f"{where}: {other!r} matches what was heard nearly as well ({other_score})")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_hour_turns_while_notice_up():
    # The reply is built again for the speech once the notice is gone: the
    # notice tells the hour at the click, the voice the hour at the dismissal.
    check(SPEECH_PROBE and os.environ.get("PULSE_SERVER"), "needs run-conversation.sh")
    start = 45  # the program's clock starts at 9:59:45 and runs
    env = pinned_clock_environment()
    env["FAKETIME"] = f"@2026-03-15 09:59:{start}"
    program = Program(env=env)
    started = time.monotonic()

    def program_seconds():  # seconds past 9:59 on the program's clock, at most
        return start + time.monotonic() - started

    clear_edit_box(program)
    type_phrase(program, HOUR_PHRASE)
    # libfaketime starts the clock when the program starts, a little after
    # `started`: clicking by 9:59:57 on the clock here leaves that much slack.
    check(program_seconds() < 57, f"typing took until 9:59:{program_seconds():.0f}")
    recording = Recorder(os.path.join(workdir(), "hour.raw"))
    click_centre(program.control("按钮1"))
    box = program.dialog()
    texts = [t for t in label_texts(box) if t]
    check(texts == [hour_reply(9)], f"the notice reads {texts!r}")
    # Up until 10:00:02 at the latest.
    while program_seconds() < 62:
        pump(0.1)
    check(not recording.loud_windows(), "speech while the notice was up")
    dismissed_at = len(recording.samples())
    dismiss_by(box, "Return")
    wait_for("the notice to close", program.no_dialog)
    wait_for_speech(recording, dismissed_at)
    recording.stop()
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
    # The program's first utterance: compare with each hour said first. The
    # two differ in one syllable, which pieces found one by one would hide:
    # here the whole reply is correlated at once. A dropout in playback
    # lowers both scores alike (measured 0.76 against 0.52).
    scores = []
    later, earlier = hour_reply(10), hour_reply(9)
    for text in (later, earlier):
        [path] = references([text])
        scores += correlations(recording.path, [path])
    print(f"heard {later} {scores[0]:.3f}, {earlier} {scores[1]:.3f}")
    check(scores[0] >= scores[1] + 0.15,
          f"the voice did not say {later} ({scores[0]}; {earlier} {scores[1]})")


def case_near_misses_silent():
    check(os.environ.get("PULSE_SERVER"), "needs run-conversation.sh")
    check_url_handler(True)
    program = Program()
    recording = Recorder(os.path.join(workdir(), "near-misses.raw"))
    for text in NEAR_MISSES:
        clear_edit_box(program)
        type_phrase(program, text)
        click_centre(program.control("按钮1"))
        stays(f"no answer to {text!r}",
              lambda: program.no_dialog() and program.edit_text() == text
              and not recorded_urls(), 0.5)
    # A reply would have started within this time of its click (0.02 to
    # 0.08 s from request to sound, measured at load 5).
    time.sleep(1.5)
    recording.stop()
    check(not recording.loud_windows(), "a near miss was answered aloud")
    # The harness hears a real answer: the phrase itself.
    recording = Recorder(os.path.join(workdir(), "control.raw"))
    clear_edit_box(program)
    type_phrase(program, REPLY_PHRASE)
    click_centre(program.control("按钮1"))
    dismiss_by(program.dialog(), "Return")
    wait_for_speech(recording, 0)
    recording.stop()
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
