"""Runs one end-to-end case of the Linux program by name:

    driver.py CASE

inside the session that run-case.sh, run-conversation.sh or
run-desktop-case.sh sets up (a private X server and D-Bus session). The cases
are the case_CASE functions of cases/, one module per subject, each listed
once in cases.txt; the helpers they share are in harness/. Every wait is
bounded; every program started by a case is killed at exit.
"""

import sys

from harness.run import main

if __name__ == "__main__":
    sys.exit(main("driver.py"))
