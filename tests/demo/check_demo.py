"""Runs the headless demo against the built program and checks what it left,
with tools of its own rather than the demo's word:

    check_demo.py DEMO_SCRIPT PROGRAM OUT_DIR
    check_demo.py --check-only OUT_DIR      (what an earlier demo left)

- three screenshots, real PNGs of the virtual screen's size, not blank, each
  different from the others (each shows another notice);
- three recordings, WAVs of the null sink's format that are not silence; the
  date and time take far longer to say than 我是奇朵 or 好的;
- the notices as read back: the date and time of the run, 我是奇朵, 好的;
- http://www.bing.com, once, at the browser.
"""

import datetime
import json
import os
import re
import subprocess
import sys

# The expected texts, spelled once for every test of the Linux program.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "linux"))
from harness.texts import NOTICE_CAPTION, REPLY, URL, URL_REPLY  # noqa: E402

SCREEN = (1024, 768)
RATE = 22050
STEMS = ("1-datetime", "2-name", "3-bing")

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(*command, timeout=30):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=False)


def check_screenshots(out):
    paths = [os.path.join(out, stem + ".png") for stem in STEMS]
    for path in paths:
        if not expect(os.path.isfile(path), f"no screenshot {path}"):
            continue
        with open(path, "rb") as image:
            expect(image.read(8) == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
        info = run("identify", "-format", "%m %w %h %[fx:standard_deviation]", path)
        fields = info.stdout.split()
        if not expect(info.returncode == 0 and len(fields) == 4, f"identify {path}: {info.stderr}"):
            continue
        expect(fields[0] == "PNG", f"{path} is {fields[0]}")
        expect((int(fields[1]), int(fields[2])) == SCREEN,
               f"{path} is {fields[1]}x{fields[2]}, not {SCREEN[0]}x{SCREEN[1]}")
        expect(float(fields[3]) > 0.05, f"{path} is nearly one colour (deviation {fields[3]})")
    for i, first in enumerate(paths):
        for second in paths[i + 1:]:
            if os.path.isfile(first) and os.path.isfile(second):
                # compare prints the number of differing pixels on stderr.
                diff = run("compare", "-metric", "AE", first, second, "null:")
                count = diff.stderr.split()[0] if diff.stderr.split() else "?"
                expect(count.replace(".", "").isdigit() and float(count) > 100,
                       f"{first} and {second} show the same screen ({count} pixels differ)")


def sox_stat(path):
    result = run("sox", path, "-n", "stat")
    stats = {}
    for line in result.stderr.splitlines():
        name, _, value = line.partition(":")
        try:
            stats[name.strip()] = float(value)
        except ValueError:
            pass
    return stats


def check_recordings(out):
    lengths = {}
    for stem in STEMS:
        path = os.path.join(out, stem + ".wav")
        if not expect(os.path.isfile(path), f"no recording {path}"):
            continue
        info = run("soxi", path)
        expect(re.search(r"Channels\s*:\s*1\b", info.stdout)
               and re.search(rf"Sample Rate\s*:\s*{RATE}\b", info.stdout)
               and re.search(r"Precision\s*:\s*16-bit", info.stdout),
               f"{path} is not 16-bit mono at {RATE} Hz: {info.stdout} {info.stderr}")
        stats = sox_stat(path)
        length, rms = stats.get("Length (seconds)", 0), stats.get("RMS     amplitude", 0)
        lengths[stem] = length
        print(f"{stem}.wav: {length:.2f} s, RMS {rms:.3f}, peak {stats.get('Maximum amplitude')}")
        expect(length >= 0.3, f"{path} lasts {length:.2f} s")
        # About -30 dBFS over the whole recording: speech, not hiss.
        expect(rms >= 0.03, f"{path} is silence (RMS {rms:.4f})")
    if len(lengths) == 3:
        expect(lengths["1-datetime"] > 3.0, f"the date and time took {lengths['1-datetime']:.2f} s")
        for stem in ("2-name", "3-bing"):
            expect(lengths[stem] < 2.5, f"{stem}.wav lasts {lengths[stem]:.2f} s: not a short reply")


def check_summary(out, ran_at):
    path = os.path.join(out, "summary.json")
    if not expect(os.path.isfile(path), "no summary.json"):
        return
    with open(path, encoding="utf-8") as summary_file:
        summary = json.load(summary_file)
    notices = [r["notice"] for r in summary["results"]]
    if not expect(len(notices) == 3, f"notices {notices}"):
        return
    m = re.fullmatch(r"现在是(\d+)年(\d+)月(\d+)日(?:(\d+)时(?:(\d+)分(?:(\d+)秒)?)?)?", notices[0])
    if expect(m is not None, f"the date and time notice reads {notices[0]!r}"):
        parts = [int(v) if v else 0 for v in m.groups()]
        shown = datetime.datetime(*parts)
        expect(abs((shown - ran_at).total_seconds()) < 180,
               f"the notice tells {shown}, the demo ran at {ran_at:%Y-%m-%d %H:%M:%S}")
    expect(notices[1:] == [REPLY, URL_REPLY], f"notices {notices[1:]}")
    expect(all(r["notice_caption"] == NOTICE_CAPTION for r in summary["results"]),
           f"captions {[r['notice_caption'] for r in summary['results']]}")


def check_urls(out):
    path = os.path.join(out, "urls.txt")
    if expect(os.path.isfile(path), "no urls.txt"):
        with open(path, encoding="utf-8") as urls:
            got = urls.read().splitlines()
        expect(got == [URL], f"the browser got {got}")


def main():
    if sys.argv[1] == "--check-only":
        out = sys.argv[2]
        summary = os.path.join(out, "summary.json")
        ran_at = datetime.datetime.fromtimestamp(
            os.path.getmtime(summary) if os.path.exists(summary) else 0)
    else:
        demo, program, out = sys.argv[1:4]
        ran_at = datetime.datetime.now()
        result = subprocess.run([demo, program, out], capture_output=True, text=True,
                                timeout=150, check=False)
        print(result.stdout)
        print(result.stderr, file=sys.stderr)
        expect(result.returncode == 0, f"the demo ended with status {result.returncode}")
        expect(f"files in {os.path.realpath(out)}" in result.stdout,
               "the demo did not say where its files are")
    check_screenshots(out)
    check_recordings(out)
    check_summary(out, ran_at)
    check_urls(out)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
