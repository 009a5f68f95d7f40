"""Starting: the current directory (also when it is gone), a second
instance, the start-up failure box and no display at all.
"""

import os

from harness.actions import answers_name_and_closes, check_window_place
from harness.atspi import descendant_roles, find_button, iter_buttons, label_texts
from harness.checks import check, stays
from harness.commands import run
from harness.layout import CENTRED, WINDOW_SIZE
from harness.program import EXE, FAULT_EXE, Program
from harness.texts import ERROR_CAPTION, RUNTIME_ERROR, STARTUP_FAILURE_TEXT, STARTUP_WINDOW_FAILED
from harness.x11 import click_centre, key, wait_window_titles


def case_current_directory_and_second_instance():
    # Started from elsewhere, each instance works in the program's own folder.
    first = Program(cwd="/")
    first.main_window()
    folder = os.path.dirname(os.path.realpath(EXE))
    check(os.readlink(f"/proc/{first.proc.pid}/cwd") == folder,
          f"current directory {os.readlink(f'/proc/{first.proc.pid}/cwd')}, not {folder}")
    # A second start opens a second, independent window at the same place.
    second = Program(cwd="/tmp")
    check_window_place(second, CENTRED + WINDOW_SIZE)
    check(os.readlink(f"/proc/{second.proc.pid}/cwd") == folder, "second instance's folder")
    first_window = first.main_xwindow()
    check(second.main_xwindow() != first_window, "the second start reused the first window")
    # Esc reaches the focused window, the second; the first stays.
    key("Escape")
    check(second.wait_exit() == 0, "the second instance's exit status")
    stays("the first instance", first.running, 0.3)
    run("xdotool", "windowfocus", "--sync", str(first_window))
    key("Escape")
    check(first.wait_exit() == 0, "the first instance's exit status")


def case_startup_failure():
    program = Program(FAULT_EXE)
    box = program.dialog(10)
    check(program.top_levels(("frame",)) == [], "MainWindow was shown")
    check(box.getRoleName() == "alert", f"role {box.getRoleName()}")
    check(box.name == "Error", f"not an error box: {box.name!r}")
    wait_window_titles(program, [ERROR_CAPTION])
    texts = [t for t in label_texts(box) if t]
    check(texts == [STARTUP_FAILURE_TEXT], f"box text {texts!r}")
    check("icon" in descendant_roles(box), "the error box has no icon")
    check(len(list(iter_buttons(box))) == 1, "the error box has more than one button")
    ok = find_button(box, ("OK", "_OK", "确定"))
    check(ok is not None, "no OK button")
    click_centre(ok)
    status = program.wait_exit()
    check(status == 255, f"exit status {status}, not 255 (-1)")


def case_no_display():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    program = Program(env=env)
    status = program.wait_exit(10)
    err = program.stderr()
    check(status == 255, f"exit status {status}, not 255")
    for expected in (ERROR_CAPTION, RUNTIME_ERROR, STARTUP_WINDOW_FAILED, "display"):
        check(expected in err, f"stderr lacks {expected!r}: {err!r}")


def case_current_directory_deleted():
    # Started in a folder that is gone by the time the program runs.
    gone = os.path.join(os.environ["XDG_RUNTIME_DIR"], "gone")
    os.makedirs(gone)
    program = Program(argv=["sh", "-c", 'cd "$1" && rmdir "$1" && exec "$2"', "sh", gone, EXE])
    folder = os.path.dirname(os.path.realpath(EXE))
    program.main_window()
    check(os.readlink(f"/proc/{program.proc.pid}/cwd") == folder, "current directory")
    answers_name_and_closes(program)
