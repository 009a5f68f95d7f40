"""The demo's check must fail when the demo's outputs are wrong: each case
spoils one thing in a copy of what demo.headless left and runs
check_demo.py --check-only on it.

    checker_test.py CHECK_DEMO OUT_DIR
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def silence(folder):
    path = os.path.join(folder, "2-name.wav")
    subprocess.run(["sox", path, path + ".tmp.wav", "vol", "0"], check=True)
    os.replace(path + ".tmp.wav", path)


def same_screen(folder):
    shutil.copy(os.path.join(folder, "1-datetime.png"), os.path.join(folder, "3-bing.png"))


def cut_screenshot(folder):
    path = os.path.join(folder, "2-name.png")
    with open(path, "r+b") as image:
        image.truncate(os.path.getsize(path) // 2)


def no_recording(folder):
    os.remove(os.path.join(folder, "3-bing.wav"))


def url_with_slash(folder):
    with open(os.path.join(folder, "urls.txt"), "w", encoding="utf-8") as urls:
        urls.write("http://www.bing.com/\n")


def wrong_notice(folder):
    path = os.path.join(folder, "summary.json")
    with open(path, encoding="utf-8") as summary_file:
        summary = json.load(summary_file)
    summary["results"][1]["notice"] = "你觉得呢？"
    with open(path, "w", encoding="utf-8") as summary_file:
        json.dump(summary, summary_file, ensure_ascii=False)


def old_clock(folder):
    path = os.path.join(folder, "summary.json")
    with open(path, encoding="utf-8") as summary_file:
        summary = json.load(summary_file)
    summary["results"][0]["notice"] = "现在是2018年2月28日1时49分24秒"
    with open(path, "w", encoding="utf-8") as summary_file:
        json.dump(summary, summary_file, ensure_ascii=False)
    os.utime(path)  # the run's time stays now


# (case, spoil, a word of the expected failure; None: the check passes)
CASES = [
    ("untouched", None, None),
    ("a silent recording", silence, "silence"),
    ("the same screen twice", same_screen, "same screen"),
    ("a screenshot cut short", cut_screenshot, "identify"),
    ("a recording missing", no_recording, "no recording"),
    ("a URL with a trailing slash", url_with_slash, "the browser got"),
    ("another reply in a notice", wrong_notice, "notices"),
    ("a notice telling another time", old_clock, "the notice tells"),
]


def main():
    check_demo, out = sys.argv[1:3]
    failed = []
    for name, spoil, word in CASES:
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, "out")
            shutil.copytree(out, copy)
            if spoil is not None:
                spoil(copy)
            result = subprocess.run([sys.executable, check_demo, "--check-only", copy],
                                    capture_output=True, text=True, timeout=60, check=False)
        if word is None:
            ok = result.returncode == 0
        else:
            ok = result.returncode != 0 and word in result.stderr
        print(f"{'ok  ' if ok else 'FAIL'} {name}: status {result.returncode}")
        if not ok:
            print(result.stdout + result.stderr, file=sys.stderr)
            failed.append(name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
