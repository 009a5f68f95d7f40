"""Real X input through XTest (xdotool) and what the X server and the window
manager say of the program's windows (xwininfo, xprop)."""

import os
import re

import pyatspi

from harness.checks import CaseFailed, check, wait_for
from harness.commands import run


# Whether run-case.sh started a window manager (--wm).
WITH_WM = os.environ.get("QIDUO_E2E_WM") == "1"


def key(*keys):
    result = run("xdotool", "key", "--delay", "30", *keys)
    check(result.returncode == 0, f"xdotool key {keys}: {result.stderr}")


def click_at(x, y):
    # mousemove --sync hangs when the pointer is already there: no --sync.
    result = run("xdotool", "mousemove", str(x), str(y), "click", "1")
    check(result.returncode == 0, f"xdotool click: {result.stderr}")


def click_centre(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click_at(e.x + e.width // 2, e.y + e.height // 2)


def xwindow_geometry(window_id):
    out = run("xwininfo", "-id", str(window_id)).stdout
    fields = {}
    for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
        m = re.search(rf"{label}:\s+(-?\d+)", out)
        check(m is not None, f"xwininfo gave no {label}: {out}")
        fields[label] = int(m.group(1))
    return (fields["Absolute upper-left X"], fields["Absolute upper-left Y"],
            fields["Width"], fields["Height"])


def xproperty(window_id, name):
    return run("xprop", "-id", str(window_id), name).stdout.strip()


def xwindow_title(window_id):
    """The window's title as the window manager reads it (UTF-8)."""
    result = run("xdotool", "getwindowname", str(window_id))
    check(result.returncode == 0, f"no window {window_id}: {result.stderr}")
    return result.stdout.rstrip("\n")


def wait_window_titles(program, expected):
    """Waits until the program's visible X windows carry exactly these titles.
    A dialog is on the accessibility bus as soon as GTK makes it, but under a
    window manager its X window is viewable only once the manager has mapped
    it, a moment later."""
    seen = []

    def titles():
        seen[:] = sorted(xwindow_title(w) for w in program.xwindows())
        return seen == sorted(expected)
    try:
        wait_for(f"the window titles {sorted(expected)}", titles)
    except CaseFailed as failure:
        raise CaseFailed(f"{failure}; last seen {seen}") from None


def active_xwindow():
    """The window manager's active window, or None."""
    result = run("xdotool", "getactivewindow")
    return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None


def frame_rectangle(window_id):
    """The outer frame: the client plus _NET_FRAME_EXTENTS when a WM set them."""
    x, y, w, h = xwindow_geometry(window_id)
    out = xproperty(window_id, "_NET_FRAME_EXTENTS")
    m = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", out)
    if m is None:
        return (x, y, w, h)
    left, right, top, bottom = (int(v) for v in m.groups())
    return (x - left, y - top, w + left + right, h + top + bottom)
