"""The case list (cases.txt) and the case functions (cases/), which must
match, and running one case by name."""

import importlib
import os
import pkgutil
import shlex
import sys
import time

from harness.checks import CaseFailed

# One line per test: NAME CASE RUNNER ENV TIMEOUT MARKS [OPTIONS...] (see the
# file); CMake adds the tests from it.
CASE_LIST = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "cases.txt")


def listed_cases(path=CASE_LIST):
    """The CASE column of the list, NAME where it says "="."""
    listed = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if line.startswith("#") or not line.strip():
                continue
            words = shlex.split(line)
            if len(words) < 6:
                raise SystemExit(f"{path}:{number}: fewer than six columns")
            listed.append(words[0] if words[1] == "=" else words[1])
    return listed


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


def unmatched(listed, functions):
    """What keeps the list and the case functions from matching."""
    problems = [f"{name} is listed in cases.txt, but there is no case_{name} function"
                for name in sorted(set(listed) - set(functions))]
    problems += [f"case_{name} is not listed in cases.txt"
                 for name in sorted(set(functions) - set(listed))]
    return problems


def main(script):
    """Runs the case named on the command line once the list and the case
    functions match; the exit status of a case run."""
    functions = case_functions()
    problems = unmatched(listed_cases(), functions)
    for problem in problems:
        print(f"{script}: {problem}", file=sys.stderr)
    if problems:
        return 2
    return run_case(functions, script)
