"""Medians and ratios of ./bench's raw results.

    summarize.py RAW_DIR

RAW_DIR holds one file per program and build (lines of key=value pairs, one
line a run) and the speech, dictation and exe reports as they were printed.
"""
import os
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


table("Linux, GTK 3 under Xvfb", "linux-qiduo", "linux-empty", "linux-dialog", "linux-linked",
      "idle_rss_kb",
      "resident memory")
table("Windows under Wine", "wine-qiduo", "wine-empty", "wine-dialog", None, "idle_ws_kb",
      "working set")

dictation = runs("linux-dictation")
if dictation:
    print(f"\n### Dictation, Linux ({len(dictation)} runs)\n")
    print(f"- click on 语音识别 to the recording stream at PulseAudio: median "
          f"{med(dictation, 'listening_ms'):.1f} ms, max "
          f"{max(r['listening_ms'] for r in dictation):.1f} ms (target <= 1000 ms)")
    print(f"- resident memory 1 s after the click: median "
          f"{med(dictation, 'dictation_rss_kb') / 1024:.1f} MiB (peak "
          f"{med(dictation, 'dictation_peak_rss_kb') / 1024:.1f} MiB); before the click "
          f"{med(dictation, 'idle_rss_kb') / 1024:.1f} MiB")

for name, title in (("dictation-bench.txt", "Dictation start and stop, Linux (qiduo_dictation_bench)"),
                    ("speech-bench.txt", "Speech, Linux (qiduo_speech_bench)"),
                    ("exe.txt", "Windows exe")):
    path = os.path.join(raw, name)
    if os.path.exists(path):
        print(f"\n### {title}\n\n```")
        print(open(path).read().rstrip())
        print("```")
