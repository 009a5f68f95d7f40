"""The demo's conversation: drives the real program through three phrases and
keeps what a user would have seen and heard.

Run by tools/demo.sh inside a private X server, PulseAudio and D-Bus session:

    demo_driver.py OUT_DIR

For each phrase it types the phrase, clicks 确定, reads the notice back
through AT-SPI, takes a screenshot of the screen with the notice up, dismisses
it with its OK button and records what reaches the null sink until the reply
has been spoken. The URL recorder's log shows what reached the browser. Then
Esc closes the program. OUT_DIR gets the PNGs, the WAVs and summary.json.

Every wait is bounded; the program and the recorder are stopped at exit.
"""

import json
import math
import os
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e", "linux"))

# The end-to-end harness: AT-SPI and XTest helpers, sound and URLs.
from harness.actions import check_window_place, clear_edit_box  # noqa: E402
from harness.atspi import find_button, label_texts  # noqa: E402
from harness.checks import CaseFailed, check, pump, stays, wait_for  # noqa: E402
from harness.commands import run  # noqa: E402
from harness.layout import CENTRED, WINDOW_SIZE  # noqa: E402
from harness.listening import (LOUD_RMS, RATE, WINDOW, Recorder, loud_windows, rms,  # noqa: E402
                               type_phrase, wait_for_speech)
from harness.program import Program  # noqa: E402
from harness.texts import OK_NAMES  # noqa: E402
from harness.urls import check_url_handler, recorded_urls  # noqa: E402
from harness.x11 import click_centre, key, xwindow_title  # noqa: E402

# (file stem, phrase)
PHRASES = [
    ("1-datetime", "现在的准确时间"),
    ("2-name", "你的名字是"),
    ("3-bing", "打开必应"),
]


def write_wav(pcm, path):
    data = pcm[:]
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


def screenshot(path):
    result = run("import", "-window", "root", path, timeout=20)
    check(result.returncode == 0 and os.path.getsize(path) > 0,
          f"import -window root failed: {result.stderr}")


def answer(program, stem, phrase, out_dir):
    """One phrase, from typing to the end of the spoken reply."""
    clear_edit_box(program)
    type_phrase(program, phrase)
    raw_path = os.path.join(out_dir, stem + ".raw")
    recorder = Recorder(raw_path)
    urls_before = recorded_urls()
    clicked = time.monotonic()
    click_centre(program.control("按钮1"))
    box = program.dialog()
    shown = time.monotonic()
    texts = [t for t in label_texts(box) if t]
    check(len(texts) == 1, f"notice labels {texts!r}")
    # The caption as the window manager shows it; MainWindow has none.
    captions = [t for t in (xwindow_title(w) for w in program.xwindows()) if t]
    check(len(captions) == 1, f"window titles {captions!r}")
    caption = captions[0]
    # Let the box draw itself before the screen is taken.
    time.sleep(0.4)
    pump()
    png = os.path.join(out_dir, stem + ".png")
    screenshot(png)
    # Nothing is spoken nor opened while the notice is up.
    stays("silence and no URL while the notice is up",
          lambda: not recorder.loud_windows()
          and recorded_urls() == urls_before, 0.5)
    dismissed_at_sample = len(recorder.samples())
    click_centre(find_button(box, OK_NAMES))
    dismissed = time.monotonic()
    wait_for("the notice to close", program.no_dialog)
    first, last = wait_for_speech(recorder, dismissed_at_sample)
    url_delay = None
    if stem.endswith("bing"):
        wait_for("the URL at the browser",
                 lambda: len(recorded_urls()) > len(urls_before), 10)
        url_delay = time.monotonic() - dismissed
    recorder.stop()
    new_urls = recorded_urls()[len(urls_before):]
    pcm = recorder.samples()
    os.remove(raw_path)
    # The WAV holds the reply from its first sound to its last, with a
    # little silence either side.
    margin = RATE // 5
    begin = max(0, first * WINDOW - margin)
    end = min(len(pcm), (last + 1) * WINDOW + margin)
    speech = pcm[begin:end]
    wav = os.path.join(out_dir, stem + ".wav")
    write_wav(speech, wav)
    voiced = pcm[first * WINDOW:(last + 1) * WINDOW]
    return {
        "phrase": phrase,
        "notice": texts[0],
        "notice_caption": caption,
        "screenshot": png,
        "recording": wav,
        "notice_after_s": round(shown - clicked, 3),
        "speech_after_dismissal_s": round(first * WINDOW / RATE - dismissed_at_sample / RATE, 3),
        "speech_s": round((last + 1 - first) * WINDOW / RATE, 3),
        "speech_rms": round(rms(voiced), 1),
        "speech_peak": max(abs(s) for s in voiced),
        "loud_s": round(len(loud_windows(voiced)) * WINDOW / RATE, 3),
        "urls": new_urls,
        "url_after_dismissal_s": round(url_delay, 3) if url_delay is not None else None,
    }


def main():
    if len(sys.argv) != 2:
        print("usage: demo_driver.py OUT_DIR", file=sys.stderr)
        return 2
    out_dir = sys.argv[1]
    started = time.monotonic()
    results = []
    try:
        check_url_handler(True)
        program = Program()
        # openbox frames the window and it settles at the centre: only then
        # do clicks land where the controls are.
        check_window_place(program, CENTRED + WINDOW_SIZE)
        for number, (stem, phrase) in enumerate(PHRASES, 1):
            results.append(answer(program, stem, phrase, out_dir))
            report(number, results[-1])
        key("Escape")
        status = program.wait_exit()
        check(status == 0, f"exit status {status} after Esc")
    except CaseFailed as failure:
        print(f"demo: FAILED: {failure}", file=sys.stderr)
        return 1
    summary = {"results": results, "exit_status": 0,
               "seconds": round(time.monotonic() - started, 2),
               "urls": recorded_urls()}
    with open(os.path.join(out_dir, "summary.json"), "w", encoding="utf-8") as out:
        json.dump(summary, out, ensure_ascii=False, indent=2)
    print(f"Esc closed the program, exit status {summary['exit_status']};"
          f" the conversation took {summary['seconds']:.1f} s")
    return 0


def decibels(level):
    return 20 * math.log10(max(level, 1) / 32768)


def report(number, r):
    print(f"{number}. typed {r['phrase']}, clicked 确定")
    print(f"   notice \"{r['notice_caption']}\" reads (AT-SPI): {r['notice']}"
          f"   [{r['notice_after_s']:.2f} s after the click]")
    print(f"   screenshot: {r['screenshot']}")
    print(f"   speech after the notice was dismissed: {r['recording']}")
    print(f"     starts {r['speech_after_dismissal_s']:.2f} s after dismissal, lasts"
          f" {r['speech_s']:.2f} s ({r['loud_s']:.2f} s above {decibels(LOUD_RMS):.0f} dBFS),"
          f" RMS {decibels(r['speech_rms']):.1f} dBFS, peak {decibels(r['speech_peak']):.1f} dBFS;"
          f" nothing heard while the notice was up")
    if r["urls"]:
        print(f"   browser got: {' '.join(r['urls'])}"
              f"   [{r['url_after_dismissal_s']:.2f} s after dismissal, none before]")
    else:
        print("   browser got nothing")


if __name__ == "__main__":
    sys.exit(main())
