"""Medians and ratios of ./bench's raw results.

    summarize.py RAW_DIR

RAW_DIR holds one file per program and build (lines of key=value pairs, one
line a run) and the speech, dictation and exe reports as they were printed.
"""
import os
import re
import statistics
import sys

raw = sys.argv[1]


def runs(name):
    path = os.path.join(raw, name)
    rows = []
    if os.path.exists(path):
        for line in open(path):
            pairs = dict(p.split("=", 1) for p in line.split() if "=" in p)
            if pairs:
                rows.append({k: float(v) for k, v in pairs.items()})
    return rows


def med(rows, key):
    values = [r[key] for r in rows if key in r]
    return statistics.median(values) if values else None


def row(what, a, b, unit, target, ok):
    ratio = f"{a / b:.2f}" if a is not None and b else "-"
    fa = f"{a:.1f} {unit}" if a is not None else "-"
    fb = f"{b:.1f} {unit}" if b is not None else "-"
    verdict = "-" if ok is None else ("met" if ok else "MISSED")
    print(f"| {what} | {fa} | {fb} | {ratio} | {target} | {verdict} |")


def linux_table():
    q, c, d = runs("linux-qiduo"), runs("linux-controls"), runs("linux-dialog")
    e, l = runs("linux-empty"), runs("linux-linked")
    if not q:
        return
    full = len([r for r in q if "idle3_rss_kb" in r])
    print(f"\n### Linux, GTK 3 under Xvfb ({len(q)} runs of Qiduo, the three controls and the button "
          f"window, {full} of them with the memory; {len(e)} of the other references)\n")
    print("| measure | Qiduo | reference | ratio | target | |")
    print("|---|---|---|---|---|---|")
    a, b = med(q, "startup_ms"), med(c, "startup_ms")
    row("start-up to first frame (vs the three controls)", a, b, "ms", "<= 1.10 x",
        a is not None and b is not None and a <= 1.10 * b)
    a, b = med(q, "idle3_rss_kb"), med(c, "idle3_rss_kb")
    a = a / 1024 if a is not None else None
    b = b / 1024 if b is not None else None
    row("resident memory 3 s after the first frame (vs the three controls)", a, b, "MiB",
        "<= reference + 2 MiB", a is not None and b is not None and a <= b + 2)
    a, b = med(q, "click_ms"), med(d, "click_ms")
    row("click on 确定 to notice drawn (vs button + message box)", a, b, "ms", "<= 1.10 x",
        a is not None and b is not None and a <= 1.10 * b)
    for key, what in (("startup_ms", "start-up"), ("idle_rss_kb", "resident memory 0.5 s after")):
        scale = 1024 if key.endswith("_kb") else 1
        unit = "MiB" if scale > 1 else "ms"
        for name, rows in (("empty window", e), ("button window", d)):
            a, b = med(q, key), med(rows, key)
            row(f"{what} (vs {name}, for information)", a / scale if a else None,
                b / scale if b else None, unit, "", None)
    if l:
        a, b = med(l, "startup_ms"), med(e, "startup_ms")
        row("empty window linked with the speech and dictation libraries (vs empty window)",
            a, b, "ms", "", None)
        a, b = med(l, "idle_rss_kb"), med(e, "idle_rss_kb")
        row("resident memory, the same", a / 1024, b / 1024, "MiB", "", None)
    spread = sorted(r["startup_ms"] for r in q)
    spread_c = sorted(r["startup_ms"] for r in c)
    if spread and spread_c:
        print(f"\nSingle start-ups: Qiduo {spread[0]:.1f}–{spread[-1]:.1f} ms, "
              f"the three controls {spread_c[0]:.1f}–{spread_c[-1]:.1f} ms.")


def table(build, qiduo, empty, dialog, linked, memory_key, memory_name):
    q, e, d = runs(qiduo), runs(empty), runs(dialog)
    l = runs(linked) if linked else []
    if not q:
        return
    print(f"\n### {build} ({len(q)} runs of Qiduo, {len(e)} + {len(d)} of the references)\n")
    print("| measure | Qiduo | reference | ratio | target | |")
    print("|---|---|---|---|---|---|")
    a, b = med(q, "startup_ms"), med(e, "startup_ms")
    row("start-up to first frame (vs empty window)", a, b, "ms", "<= 1.10 x",
        a is not None and b is not None and a <= 1.10 * b)
    a, b = med(q, "click_ms"), med(d, "click_ms")
    row("click on 确定 to notice drawn (vs button + message box)", a, b, "ms", "<= 1.10 x",
        a is not None and b is not None and a <= 1.10 * b)
    a, b = med(q, memory_key), med(e, memory_key)
    a = a / 1024 if a is not None else None
    b = b / 1024 if b is not None else None
    row(f"{memory_name} 0.5 s after the first frame (vs empty window)", a, b, "MiB",
        "<= reference + 6 MB", a is not None and b is not None and a <= b + 6 * 1e6 / 2**20)
    a, b = med(q, "startup_ms"), med(d, "startup_ms")
    row("start-up (vs button window, for information)", a, b, "ms", "", None)
    a, b = med(q, memory_key), med(d, memory_key)
    row(f"{memory_name} (vs button window, for information)",
        a / 1024 if a else None, b / 1024 if b else None, "MiB", "", None)
    if l:
        a, b = med(l, "startup_ms"), med(e, "startup_ms")
        row("empty window linked with Qiduo's libraries (vs empty window)", a, b, "ms", "", None)
        a, b = med(l, memory_key), med(e, memory_key)
        row(f"{memory_name}, the same", a / 1024, b / 1024, "MiB", "", None)


linux_table()
table("Windows under Wine", "wine-qiduo", "wine-empty", "wine-dialog", None, "idle_ws_kb",
      "working set")


def verdict(ok):
    return "met" if ok else "MISSED"


dictation = runs("linux-dictation")
if dictation:
    print(f"\n### Dictation, Linux ({len(dictation)} fresh processes)\n")
    slowest = max(r['listening_ms'] for r in dictation)
    print(f"- the first click on 语音识别 to the recording stream at PulseAudio: median "
          f"{med(dictation, 'listening_ms'):.1f} ms, max {slowest:.1f} ms "
          f"(target <= 1000 ms: {verdict(slowest <= 1000)})")
    print(f"- resident memory 1 s after the click: median "
          f"{med(dictation, 'dictation_rss_kb') / 1024:.1f} MiB (peak "
          f"{med(dictation, 'dictation_peak_rss_kb') / 1024:.1f} MiB); before the click "
          f"{med(dictation, 'idle_rss_kb') / 1024:.1f} MiB")

bench_path = os.path.join(raw, "dictation-bench.txt")
if os.path.exists(bench_path):
    stops = [float(m) for m in re.findall(r"stopRecognition median [0-9.]+ ms \(max ([0-9.]+)\)",
                                          open(bench_path).read())]
    if stops:
        print(f"- stopRecognition, slowest of {10 * len(stops)}: {max(stops):.1f} ms "
              f"(target <= 200 ms: {verdict(max(stops) <= 200)})")

speech_path = os.path.join(raw, "speech-bench.txt")
if os.path.exists(speech_path):
    first = {}
    for m in re.finditer(r"notice_ms=(\d+) first_reply_ms=([0-9.]+)", open(speech_path).read()):
        first.setdefault(int(m.group(1)), []).append(float(m.group(2)))
    if first:
        print("\n### The first reply of a fresh process, Linux (speak to first sound at the sink)\n")
        # Judged on the median, as every figure here; single runs on a loaded
        # machine stall now and then (the warm engine's replies too).
        for notice, values in sorted(first.items()):
            late = sum(1 for v in values if v > 50)
            print(f"- notice up {notice} ms before the reply ({len(values)} processes): median "
                  f"{statistics.median(values):.1f} ms, max {max(values):.1f} ms, "
                  f"{late} over 50 ms (target: median <= 50 ms: "
                  f"{verdict(statistics.median(values) <= 50)})")

for name, title in (("dictation-bench.txt", "Dictation start and stop, Linux (qiduo_dictation_bench)"),
                    ("speech-bench.txt", "Speech, Linux (qiduo_speech_bench)"),
                    ("exe.txt", "Windows exe")):
    path = os.path.join(raw, name)
    if os.path.exists(path):
        print(f"\n### {title}\n\n```")
        print(open(path).read().rstrip())
        print("```")
