"""MainWindow itself: its place with and without a window manager and on a
small screen, its frame, title, icon and size hints, its controls'
rectangles and accessible names, and the control case that shows the
harness can fail.
"""

import os
import re

import pyatspi

from harness.actions import check_control_rectangles, check_window_place, type_text
from harness.checks import CaseFailed, check, stays, wait_for
from harness.layout import CENTRED, CONTROLS, WINDOW_SIZE
from harness.program import Program
from harness.x11 import (WITH_WM, active_xwindow, click_at, frame_rectangle, key, xproperty,
                         xwindow_geometry, xwindow_title)


def case_window_place_no_wm():
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    window = program.main_xwindow()
    check(xwindow_title(window) == "", "the title is not empty")
    check(re.fullmatch(r'WM_NAME\(\w+\) =( "")?', xproperty(window, "WM_NAME")),
          f"WM_NAME: {xproperty(window, 'WM_NAME')}")
    check(program.main_window().name == "", "the accessible frame has a name")
    # The program's own icon, small and big (set once the first frame is out).
    icons = []

    def all_icons():
        icons[:] = re.findall(r"Icon \((\d+) x (\d+)\)", xproperty(window, "_NET_WM_ICON"))
        return icons == [("16", "16"), ("32", "32"), ("48", "48"), ("64", "64")]
    try:
        wait_for("the program's icons", all_icons)
    except CaseFailed as failure:
        raise CaseFailed(f"{failure}: icons {icons}") from failure
    hints = xproperty(window, "WM_NORMAL_HINTS")
    check("minimum size: 532 by 250" in hints and "maximum size: 532 by 250" in hints,
          f"the window can be resized: {hints}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_small_screen():
    # On a screen smaller than the window, it hangs over the top-left edges
    # by the same amount on each side, and keeps its size.
    width, height = (int(v) for v in os.environ["QIDUO_E2E_SCREEN"].split("x"))
    check(width < WINDOW_SIZE[0] and height < WINDOW_SIZE[1], f"screen {width}x{height}")
    expected = (int((width - WINDOW_SIZE[0]) / 2), int((height - WINDOW_SIZE[1]) / 2))
    program = Program()
    check_window_place(program, expected + WINDOW_SIZE)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_frame_openbox():
    check(WITH_WM, "this case needs the window manager")
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    window = program.main_xwindow()
    # The frame really has decorations: the client is smaller than it.
    client = xwindow_geometry(window)
    check(client[2:] != WINDOW_SIZE, f"openbox did not decorate the window: client {client}")
    actions = xproperty(window, "_NET_WM_ALLOWED_ACTIONS")
    check("_NET_WM_ACTION_MINIMIZE" in actions, f"cannot be minimised: {actions}")
    for refused in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                    "_NET_WM_ACTION_RESIZE"):
        check(refused not in actions, f"{refused} is allowed: {actions}")
    # Controls keep their places relative to the client area.
    check_control_rectangles(program)
    # The frame stays put a while later (no late resize by the WM).
    stays("the centred frame", lambda: frame_rectangle(window) == CENTRED + WINDOW_SIZE, 0.5)
    wait_for("MainWindow to be active", lambda: active_xwindow() == window)
    # Under the window manager too, typing goes into 编辑框1 without a click.
    type_text(program, "ok 好")
    # The close button: the rightmost of openbox's title bar (layout NLIMC).
    x, y, w, _ = frame_rectangle(window)
    click_at(x + w - 10, y + 10)
    check(program.wait_exit() == 0, "exit status after the close button")


def case_controls():
    program = Program()
    check_control_rectangles(program)
    # The one line of text is centred vertically in the 40-pixel box.
    type_text(program, "W")
    entry = program.control("编辑框1")
    box = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    char = entry.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    box_centre = box.y + box.height / 2
    char_centre = char[1] + char[3] / 2
    check(abs(box_centre - char_centre) <= 2,
          f"text line centred at {char_centre}, the box at {box_centre}")
    # A long text scrolls sideways: the box keeps its size, the end stays in
    # view and the start scrolls out.
    long_text = "W" + "0123456789" * 10
    type_text(program, long_text[1:])
    check(program.edit_text() == long_text, "the long text was cut")
    box_after = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check((box_after.width, box_after.height) == (240, 40), "the box changed size")
    last = entry.queryText().getCharacterExtents(len(long_text) - 1, pyatspi.DESKTOP_COORDS)
    first = entry.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    check(box.x <= last[0] < box.x + box.width, f"the last character is out of view at {last}")
    check(first[0] < box.x, f"the text did not scroll: the first character is at {first}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_accessible_names():
    # What a screen reader announces: role and name of each control, the
    # buttons' click action, and a name that stays put while the text changes.
    program = Program()
    found, _ = program.controls()
    for name, (role, accessible_name, _) in CONTROLS.items():
        control = found[name]
        check(control.getRoleName() == role, f"{name}: role {control.getRoleName()!r}")
        check(control.name == accessible_name, f"{name}: name {control.name!r}")
    for name in ("按钮1", "按钮2"):
        action = found[name].queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        check("click" in actions, f"{name}: actions {actions}")
    found["编辑框1"].queryEditableText().setTextContents("现在几点了")
    wait_for("the typed text", lambda: program.edit_text() == "现在几点了")
    check(program.control("编辑框1").name == CONTROLS["编辑框1"][1],
          f"the edit box's name changed with its text: {program.control('编辑框1').name!r}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_negative_control():
    # The harness must be able to fail: the stored place 50, 50 is not where
    # the window is, so that check has to fail while the true one passes.
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    try:
        check_window_place(program, (50, 50) + WINDOW_SIZE, timeout=0.5)
    except CaseFailed:
        pass
    else:
        raise CaseFailed("a wrong expected place passed")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
