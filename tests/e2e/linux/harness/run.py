"""Runs one case by name and reports it."""

import sys
import time

from harness.checks import CaseFailed


def run_case(cases, script):
    """Runs the case named on the command line; the exit status of a case run."""
    if len(sys.argv) != 2 or sys.argv[1] not in cases:
        print(f"usage: {script} {{{','.join(sorted(cases))}}}", file=sys.stderr)
        return 2
    started = time.monotonic()
    try:
        cases[sys.argv[1]]()
    except CaseFailed as failure:
        print(f"FAIL {sys.argv[1]}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS {sys.argv[1]} in {time.monotonic() - started:.2f} s")
    return 0
