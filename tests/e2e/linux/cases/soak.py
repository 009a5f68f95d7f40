"""The Linux program over long use: one run answers every row of the phrase
table over and over (notices dismissed, replies spoken at the private null
sink, sites opened at the URL recorder), then ends with 0. Its resident memory
after the last answer is within 1 MiB of what it was after the first 50, and
its open file descriptors and threads come back to their count after the
first answer (in the same state of speech: while a reply is spoken, or once
all have been). Run by run-case.sh --pulse:

    driver.py soak

QIDUO_SOAK_ANSWERS (default 500) is how many answers at least,
QIDUO_SOAK_SECONDS (default 0) how long at least (tools/soak.sh runs an hour),
QIDUO_SOAK_PACE (default 0) the least time from one answer to the next in
seconds. Unpaced, answers come faster than the voice says them (a reply
lasts 0.5 to 4 s), and the replies wait their turn in the speech queue, which
holds about 50 bytes per reply: a long run is paced so that the queue does
not grow for an hour.
"""

import os
import re
import time

import pyatspi

from harness.atspi import label_texts
from harness.audio import pulse_streams
from harness.checks import CaseFailed, check, wait_for
from harness.program import Program
from harness.texts import HOME_PAGE_URL
from harness.urls import check_url_handler, recorded_urls
from harness.x11 import click_centre, key

ANSWERS = int(os.environ.get("QIDUO_SOAK_ANSWERS", "500"))
SECONDS = float(os.environ.get("QIDUO_SOAK_SECONDS", "0"))
PACE = float(os.environ.get("QIDUO_SOAK_PACE", "0"))
# Memory is compared from this answer on: the first ones fill GTK's and
# fontconfig's caches for good.
WARM_ANSWERS = 50
MEMORY_GROWTH_KIB = 1024

# The ten rows with the reply each gives on the running clock, and its site.
ROWS = [
    ("你的性别是", r"你觉得呢？", None),
    ("现在几点了", r"现在\d{1,2}点", None),
    ("现在周几", r"现在周[1-7]", None),
    ("现在的准确时间", r"现在是\d{4}年\d{1,2}月\d{1,2}日(\d{1,2}时(\d{1,2}分(\d{1,2}秒)?)?)?", None),
    ("你的名字是", r"我是奇朵", None),
    ("打开百度", r"好的", "http://www.baidu.com"),
    ("打开谷歌", r"好的", "http://www.google.com"),
    ("打开360搜索", r"好的", "http://www.so.com"),
    ("打开必应", r"好的", "http://www.bing.com"),
    ("打开本软件网址", r"好的", HOME_PAGE_URL),
]


def status_field(pid, name):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    raise CaseFailed(f"no {name} in /proc/{pid}/status")


def resident_kib(pid):
    return status_field(pid, "VmRSS")


def open_descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def threads(pid):
    return status_field(pid, "Threads")


def usage(pid):
    return {"descriptors": open_descriptors(pid), "threads": threads(pid)}


def speaking(program):
    return pulse_streams(program, "sink-inputs") > 0


def not_above(counts, baseline):
    """Back to the baseline: none above it. Fewer is fine: a worker of GLib's
    thread pool ("pool-qiduo") still there after the first answer ends once it
    has been idle a while (after ten minutes paced: 5 threads, against 6 once
    the first reply was over)."""
    return all(counts[name] <= baseline[name] for name in baseline)


def thread_names(pid):
    names = []
    for task in sorted(os.listdir(f"/proc/{pid}/task")):
        with open(f"/proc/{pid}/task/{task}/comm", encoding="utf-8") as comm:
            names.append(comm.read().strip())
    return names


def settled_usage(pid):
    """The counts once two readings 0.3 s apart agree (a thread may take a
    moment to end)."""
    last = {}

    def same():
        nonlocal last
        now = usage(pid)
        agreed = now == last
        last = now
        if not agreed:
            time.sleep(0.3)
        return agreed
    wait_for("descriptors and threads to settle", same, 10)
    return last


class Window:
    """编辑框1 and 按钮1, looked up once: the soak asks thousands of times."""

    def __init__(self, program):
        self.program = program
        self.edit = program.control("编辑框1")
        self.ok = program.control("按钮1")

    def answer(self, phrase, reply_pattern, where):
        """Puts the phrase into 编辑框1, clicks 确定, checks the notice and
        dismisses it with Enter once it has the focus."""
        self.edit.queryEditableText().setTextContents(phrase)
        wait_for(f"{where}: the phrase in 编辑框1",
                 lambda: self.edit.queryText().getText(0, -1) == phrase)
        click_centre(self.ok)
        box = self.program.dialog()
        texts = [t for t in label_texts(box) if t]
        check(len(texts) == 1 and re.fullmatch(reply_pattern, texts[0]),
              f"{where}: the notice reads {texts!r}")
        # With no window manager the X focus stays on MainWindow; keys reach
        # the notice through its modal grab, which is there once it shows.
        wait_for(f"{where}: the notice to be modal",
                 lambda: box.getState().contains(pyatspi.STATE_MODAL))
        key("Return")
        wait_for(f"{where}: the notice to close", self.program.no_dialog)
        wait_for(f"{where}: MainWindow to take input again",
                 lambda: self.ok.getState().contains(pyatspi.STATE_SENSITIVE))


def case_soak():
    check(os.environ.get("QIDUO_E2E_PULSE_PID_FILE"), "needs run-case.sh --pulse")
    check(ANSWERS >= WARM_ANSWERS, f"QIDUO_SOAK_ANSWERS must be at least {WARM_ANSWERS}")
    check_url_handler(True)
    check(re.fullmatch(r"http://www\.[^/]+/", HOME_PAGE_URL),
          f"home page {HOME_PAGE_URL!r}")
    program = Program()
    pid = program.proc.pid
    window = Window(program)
    urls = []
    started = time.monotonic()
    answers = 0
    after_first = memory_warm = None
    while answers < ANSWERS or time.monotonic() - started < SECONDS:
        phrase, reply, url = ROWS[answers % len(ROWS)]
        if PACE:
            time.sleep(max(0.0, started + answers * PACE - time.monotonic()))
        answers += 1
        window.answer(phrase, reply, f"answer {answers} ({phrase})")
        if url is not None:
            urls.append(url)
        if answers == 1:
            # The speech thread and its stream are there while a reply is
            # spoken and go once the queue is empty: the counts after the
            # first answer are taken in both states.
            wait_for("the first reply to be spoken", lambda: speaking(program), 10)
            after_first = {True: usage(pid)}
            wait_for("the first reply to end", lambda: not speaking(program), 30)
            after_first[False] = settled_usage(pid)
            print(f"after the first answer: {after_first[True]} while speaking,"
                  f" {after_first[False]} once quiet {thread_names(pid)}", flush=True)
        if answers == WARM_ANSWERS:
            memory_warm = resident_kib(pid)
        if answers % 100 == 0:
            print(f"{answers} answers in {time.monotonic() - started:.0f} s:"
                  f" {resident_kib(pid)} KiB resident, {usage(pid)}", flush=True)
    elapsed = time.monotonic() - started
    memory_last = resident_kib(pid)
    # Sites open a moment after their notice closes, each by a helper
    # process of its own: two answered quickly one after the other may reach
    # the recorder in either order.
    wait_for(f"{len(urls)} sites at the browser (got {len(recorded_urls())})",
             lambda: len(recorded_urls()) >= len(urls), 30)
    check(sorted(recorded_urls()) == sorted(urls), "the sites opened are not the ones answered")
    # Helpers that open a site end a moment after it is open; replies may
    # still be spoken from the queue (unpaced, they are).
    try:
        wait_for("descriptors and threads back to their count after the first answer",
                 lambda: not_above(usage(pid), after_first[speaking(program)]), 30)
    except CaseFailed as failure:
        raise CaseFailed(f"{failure}: {usage(pid)} (speaking: {speaking(program)}),"
                                f" after the first answer {after_first}")
    print(f"{answers} answers in {elapsed:.0f} s; resident {memory_warm} KiB after"
          f" {WARM_ANSWERS}, {memory_last} KiB after the last; {usage(pid)} at the end"
          f" {thread_names(pid)}")
    check(abs(memory_last - memory_warm) <= MEMORY_GROWTH_KIB,
          f"resident memory went from {memory_warm} KiB to {memory_last} KiB")
    key("Escape")
    status = program.wait_exit(5)
    check(status == 0, f"exit status {status}")
