"""Commands run to their end, and the processes a case starts, which are
killed when it ends (on exit and on SIGTERM)."""

import atexit
import signal
import subprocess
import sys


def run(*command, timeout=10):
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=False)


started_processes = []


def _stop_programs():
    for program in started_processes:
        if program.poll() is None:
            program.kill()
            program.wait()


atexit.register(_stop_programs)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
