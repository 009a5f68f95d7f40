"""Finds the cases and runs one by name."""

import importlib
import pkgutil
import sys
import time

from harness.checks import CaseFailed


def case_functions():
    """Every case_NAME function defined in a module of the cases package, by
    NAME (a function a module imports from another is not its case)."""
    import cases
    found = {}
    for info in sorted(pkgutil.iter_modules(cases.__path__), key=lambda i: i.name):
        module = importlib.import_module(f"cases.{info.name}")
        for name, function in vars(module).items():
            defined_here = getattr(function, "__module__", "") == module.__name__
            if not name.startswith("case_") or not defined_here:
                continue
            case = name[len("case_"):]
            if case in found:
                raise SystemExit(f"case {case} is in both {found[case].__module__} and "
                                 f"{module.__name__}")
            found[case] = function
    return found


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
