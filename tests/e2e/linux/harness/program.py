"""The program under test: started, found on the accessibility bus and by
its X windows, and stopped at exit."""

import glob
import os
import subprocess

import pyatspi

from harness.checks import CaseFailed, SLOW, check, wait_for
from harness.commands import run, started_processes
from harness.layout import CONTROLS
from harness.texts import PINNED_TIME
from harness.x11 import xwindow_title


EXE = os.environ.get("QIDUO_EXE", "")
FAULT_EXE = os.environ.get("QIDUO_FAULT_EXE", "")
# The notice probe shows whatever the edit box holds (the empty text too).
NOTICE_EXE = os.environ.get("QIDUO_NOTICE_PROBE", "")
# The program with a handler on 语音识别1's recognized event that logs it.
DICTATION_EXE = os.environ.get("QIDUO_DICTATION_PROBE", "")

# Under valgrind the program runs behind this command and every wait is
# stretched by QIDUO_E2E_SLOW.
WRAPPER = os.environ.get("QIDUO_E2E_WRAPPER", "").split()


def controls_of(panel):
    """The window's controls among the panel's children, by role and name:
    {name: accessible} for 编辑框1, 按钮1 and 按钮2 (all three must be there),
    and the list of every other child."""
    found, others = {}, []
    for child in panel:
        match = [n for n, (role, name, _) in CONTROLS.items()
                 if child.getRoleName() == role and child.name == name]
        if match:
            found[match[0]] = child
        else:
            others.append(child)
    check(set(found) == set(CONTROLS), f"controls found: {sorted(found)}")
    return found, others


class Program:
    def __init__(self, exe=None, env=None, cwd=None, argv=None):
        # valgrind runs the program in its own process: the PID stays the same.
        command = argv or WRAPPER + [exe or EXE]
        self.proc = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        started_processes.append(self.proc)
        self._app = None

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=5.0):
        timeout *= SLOW
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise CaseFailed(f"the program did not end within {timeout:.1f} s")

    def stderr(self):
        return self.proc.stderr.read().decode("utf-8", "replace")

    def app(self):
        if self._app is None:
            def find():
                for candidate in pyatspi.Registry.getDesktop(0):
                    if candidate is not None and candidate.get_process_id() == self.proc.pid:
                        return candidate
                return None
            self._app = wait_for("the program on the accessibility bus", find, 10)
        return self._app

    def top_levels(self, roles):
        return [w for w in self.app() if w is not None and w.getRoleName() in roles
                and w.getState().contains(pyatspi.STATE_SHOWING)]

    def main_window(self):
        return wait_for("MainWindow", lambda: self.top_levels(("frame",)) or None)[0]

    def dialog(self, timeout=5.0):
        return wait_for("a message box",
                        lambda: self.top_levels(("alert", "dialog")) or None, timeout)[0]

    def no_dialog(self):
        return not self.top_levels(("alert", "dialog"))

    def controls(self):
        """编辑框1, 按钮1 and 按钮2 by role and name, plus every other child."""
        return controls_of(self.main_window()[0])

    def control(self, name):
        return self.controls()[0][name]

    def xwindows(self):
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)).stdout
        return [int(w) for w in out.split()]

    def main_xwindow(self):
        def find():
            ids = [w for w in self.xwindows() if xwindow_title(w) == ""]
            return ids[0] if len(ids) == 1 else None
        return wait_for("MainWindow's X window", find)

    def edit_text(self):
        return self.control("编辑框1").queryText().getText(0, -1)

    def focused(self):
        found, others = self.controls()
        names = [n for n, c in found.items() if c.getState().contains(pyatspi.STATE_FOCUSED)]
        names += ["other"] * sum(o.getState().contains(pyatspi.STATE_FOCUSED) for o in others)
        return names


def pinned_clock_environment():
    env = dict(os.environ)
    libraries = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    check(libraries, "libfaketime is not installed (package faketime)")
    env.update(LD_PRELOAD=libraries[0], FAKETIME=PINNED_TIME, TZ="UTC",
               # GTK's timers keep running on the real monotonic clock.
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    return env
