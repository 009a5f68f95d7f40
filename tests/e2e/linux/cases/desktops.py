"""End-to-end cases of the Linux program on desktops as people have them:
desktop fonts and scales, input methods, GNOME's compositor (X11 and
Wayland) and PipeWire. Run by run-desktop-case.sh, which sets the desktop up
in a private session:

    driver.py CASE

Built on the harness's helpers; every wait is bounded.
"""

import os
import re
import select
import time

import pyatspi

from harness.actions import (check_control_rectangles, check_window_place, clear_edit_box,
                             open_notice, type_text)
from harness.atspi import label_texts
from harness.audio import SPEECH_PROBE, SinkRecording, speech_match, speech_workdir
from harness.checks import check, pump, stays, wait_for
from harness.commands import run
from harness.layout import CENTRED, CONTROLS, WINDOW_SIZE
from harness.program import Program, controls_of
from harness.texts import NOTICE_CAPTION, OTHER_REPLY, REPLY, REPLY_PHRASE
from harness.x11 import active_xwindow, click_centre, key

from cases import speech

LAYOUT_PROBE = os.environ.get("QIDUO_LAYOUT_PROBE", "")
SHOTS = os.environ.get("QIDUO_DESKTOP_SHOTS", "")
CASE = os.environ.get("QIDUO_DESKTOP_CASE", "")


# ------------------------------------------------------------ text fitting

def read_layout_report(program, timeout=15.0):
    """The probe's report once the window is first drawn: the window line and
    one dict per control."""
    received, end = b"", time.monotonic() + timeout
    fd = program.proc.stdout.fileno()  # unbuffered: select sees all there is
    while not received.endswith(b"end\n"):
        left = end - time.monotonic()
        check(left > 0, f"no layout report within {timeout} s (got {received!r})")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            chunk = os.read(fd, 65536)
            check(chunk != b"", f"the probe ended before its report (got {received!r})")
            received += chunk
    lines = received.decode("utf-8", "replace").splitlines()
    print("\n".join(lines))
    window = re.fullmatch(r"window (\d+) (\d+) scale=(\d+)", lines[0])
    check(window is not None, f"report starts with {lines[0]!r}")
    controls = []
    for line in lines[1:-1]:
        m = re.fullmatch(r'control (\w+) (-?\d+) (-?\d+) (\d+) (\d+) font="([^"]*)" '
                         r'ellipsized=(\d) lines=(\d+) text=(\d+) (\d+) '
                         r'box=(-?\d+) (-?\d+) (\d+) (\d+) (?:caption=(.*)|top=(-?\d+))', line)
        check(m is not None, f"report line {line!r}")
        g = m.groups()
        controls.append({
            "kind": g[0], "place": tuple(int(v) for v in g[1:5]), "font": g[5],
            "ellipsized": g[6] == "1", "lines": int(g[7]),
            "text": (int(g[8]), int(g[9])), "box": tuple(int(v) for v in g[10:14]),
            "caption": g[14], "top": None if g[15] is None else int(g[15]),
        })
    return (int(window.group(1)), int(window.group(2)), int(window.group(3))), controls


def font_size(font):
    """'Cantarell 10.5' -> ('Cantarell', 10.5); a pixel size as px."""
    m = re.fullmatch(r"(.*?),? (\d+(?:\.\d+)?)(px)?", font)
    check(m is not None, f"font {font!r}")
    return m.group(1), float(m.group(2))


def check_text_fits(window, controls):
    """Every caption and the edit line whole in its described box."""
    check(window[:2] == WINDOW_SIZE, f"the window is {window[:2]}, not 532x250")
    described = {(role == "text" and "entry" or "button", rect)
                 for role, _, rect in CONTROLS.values()}
    check({(c["kind"], c["place"]) for c in controls} == described,
          f"controls at {[(c['kind'], c['place']) for c in controls]}")
    for c in controls:
        what = c["caption"] or "the edit line"
        width, height = c["text"]
        bx, by, bw, bh = c["box"]
        check(not c["ellipsized"], f"{what} is ellipsised ({c['font']})")
        check(c["lines"] == 1, f"{what} takes {c['lines']} lines ({c['font']})")
        check(height <= bh, f"{what} is {height} px high in a {bh} px box ({c['font']})")
        # The room GTK gave the text lies within the control.
        check(bx >= 0 and by >= 0 and bx + bw <= c["place"][2] and by + bh <= c["place"][3],
              f"{what}'s box {c['box']} is outside its control {c['place']}")
        if c["kind"] == "button":
            check(width <= bw, f"{what} is {width} px wide in a {bw} px box ({c['font']})")
        else:
            check(by <= c["top"] and c["top"] + height <= by + bh,
                  f"the edit line's text at {c['top']}+{height} leaves its box {c['box']}")


def check_font_choice(controls):
    """The desktop's family at its size, or smaller where that would not fit;
    at the size where everything fits, exactly the desktop's."""
    family, size = font_size(os.environ.get("QIDUO_DESKTOP_FONT", "Sans 10"))
    sizes = set()
    for c in controls:
        got_family, got_size = font_size(c["font"])
        check(got_family == family, f"{c['caption'] or 'the edit line'} in {c['font']}, "
              f"not the desktop's {family}")
        check(got_size <= size, f"{c['font']} is larger than the desktop's {size}")
        sizes.add(got_size)
    check(len(sizes) == 1, f"the window mixes font sizes {sorted(sizes)}")
    return sizes.pop()


def screenshot(window_id, name):
    """The window as drawn (device pixels), for the README."""
    if not SHOTS:
        return
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, f"{name}.png")
    result = run("import", "-window", str(window_id), path, timeout=30)
    check(result.returncode == 0, f"import: {result.stderr}")
    print(f"wrote {path}")


def case_text_fits():
    program = Program(LAYOUT_PROBE)
    window, controls = read_layout_report(program)
    check_text_fits(window, controls)
    chosen = check_font_choice(controls)
    expected = os.environ.get("QIDUO_EXPECT_SIZE")
    if expected:
        check(chosen == float(expected), f"the window's text is at {chosen}, not {expected}")
    print(f"window text at {chosen} under {os.environ.get('QIDUO_DESKTOP_FONT')}")
    # A phrase in the edit line for the picture; keys still work as before.
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    program.control("编辑框1").queryEditableText().setTextContents(REPLY_PHRASE)
    wait_for("the phrase in 编辑框1", lambda: program.edit_text() == REPLY_PHRASE)
    pump(0.5)  # the text drawn
    screenshot(program.main_xwindow(), CASE)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


# ---------------------------------------------------------- input methods

def im_active():
    """The input method composes pinyin in the focused edit box."""
    if os.environ.get("QIDUO_DESKTOP_IM", "").startswith("fcitx5"):
        # fcitx5 starts each window in its keyboard layout. Turned on as a
        # user's Ctrl+Space would, once its module has made the window's
        # input context (a key pressed before that is lost).
        def pinyin_on():
            if run("fcitx5-remote").stdout.strip() == "2":
                return True
            run("fcitx5-remote", "-o")
            return False
        wait_for("fcitx5 to turn pinyin on", pinyin_on, 10)


def type_keys(text):
    result = run("xdotool", "type", "--delay", "40", text)
    check(result.returncode == 0, f"xdotool type: {result.stderr}")


# Esc closes the window within about 0.1 s when it takes the key (esc_closes);
# a window still there after this long kept the key.
KEPT_WINDOW_S = 1.5


def case_input_method():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    im_active()
    # A phrase typed as pinyin and committed with Space, then answered.
    type_keys("nidemingzishi")
    key("space")
    wait_for(f"{REPLY_PHRASE} committed (编辑框1 has {program.edit_text()!r})",
             lambda: program.edit_text() == REPLY_PHRASE, 15)
    click_centre(program.control("按钮1"))
    box = program.dialog()
    texts = label_texts(box)
    check(texts and texts[0] == REPLY, f"notice text {texts!r}")
    key("Return")
    wait_for("the notice to close", program.no_dialog)
    program.control("编辑框1").queryEditableText().setTextContents("")
    def focused_again():
        program.control("编辑框1").queryComponent().grabFocus()
        return program.focused() == ["编辑框1"]
    wait_for("the focus back in 编辑框1", focused_again)
    im_active()

    if os.environ.get("QIDUO_DESKTOP_IM", "").startswith("ibus"):
        # Down, asked for by libpinyin, moves to its next candidate: Space
        # then commits another phrase than the first one (你好).
        type_keys("nihao")
        key("Down", "space")
        wait_for(f"a phrase committed (编辑框1 has {program.edit_text()!r})",
                 lambda: program.edit_text() != "", 10)
        chosen = program.edit_text()
        check(chosen != "你好" and re.fullmatch(r"[\u4e00-\u9fff]{2,}", chosen),
              f"Down did not reach the input method: {chosen!r} committed")
        check(program.focused() == ["编辑框1"], f"the focus moved to {program.focused()}")
        program.control("编辑框1").queryEditableText().setTextContents("")
        wait_for("an empty 编辑框1", lambda: program.edit_text() == "")

    # Esc while a composition is open cancels it: the program stays and
    # nothing is committed.
    type_keys("nihao")
    key("Escape")
    stays("the program with an empty 编辑框1 after Esc in a composition",
          lambda: program.running() and program.edit_text() == "", KEPT_WINDOW_S)
    # Enter, asked for by the method, commits the letters as typed; the
    # window stays as Enter never answers.
    type_keys("nihao")
    key("Return")
    wait_for(f"the letters committed by Enter (编辑框1 has {program.edit_text()!r})",
             lambda: program.edit_text() == "nihao", 10)
    check(program.no_dialog() and program.running(), "Enter answered or closed")
    # With no composition open, Esc is the window's again.
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


# --------------------------------------------------------------- Wayland

def compositor_xwindow():
    pid = os.environ.get("QIDUO_COMPOSITOR_PID", "")
    def find():
        out = run("xdotool", "search", "--onlyvisible", "--pid", pid).stdout.split()
        return int(out[0]) if out else None
    return wait_for("the compositor's window", find, 10)


def active(accessible):
    return accessible.getState().contains(pyatspi.STATE_ACTIVE)


class WaylandProgram(Program):
    """On Wayland GTK draws the title bar itself: it is the frame's first
    child, and the controls' panel comes after it."""

    def panel(self):
        def find():
            for child in self.main_window():
                if child is not None and any(c is not None and c.getRoleName() == "text"
                                             for c in child):
                    return child
            return None
        return wait_for("the controls' panel", find)

    def controls(self):
        return controls_of(self.panel())


def case_wayland():
    env = dict(os.environ)
    env.pop("DISPLAY")
    env.update(WAYLAND_DISPLAY=os.environ["QIDUO_WAYLAND_DISPLAY"], GDK_BACKEND="wayland")
    speech = bool(SPEECH_PROBE and os.environ.get("PULSE_SERVER"))
    recording = None
    if speech:
        recording = SinkRecording(os.path.join(speech_workdir(), "heard.raw"))
    # Keys typed at the X server go to the compositor's window, and from
    # there to its focused client.
    nested = compositor_xwindow()
    run("xdotool", "windowfocus", "--sync", str(nested))
    program = WaylandProgram(env=env)
    frame = program.main_window()
    wait_for("MainWindow to be active", lambda: active(frame), 10)
    client = program.panel().queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    check((client.width, client.height) == WINDOW_SIZE,
          f"the client area is {client.width}x{client.height}")
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_keys("hello")
    wait_for(f"typed text in 编辑框1 (it has {program.edit_text()!r})",
             lambda: program.edit_text() == "hello")
    program.control("编辑框1").queryEditableText().setTextContents(REPLY_PHRASE)
    wait_for("the phrase in 编辑框1", lambda: program.edit_text() == REPLY_PHRASE)
    key("Tab")
    wait_for("the focus on 按钮1", lambda: program.focused() == ["按钮1"])
    key("space")
    box = program.dialog()
    # The notice's own title bar, drawn by GTK, shows its caption.
    texts = label_texts(box)
    check(texts == [NOTICE_CAPTION, REPLY, ""], f"notice texts {texts!r}")
    wait_for("the notice to be active", lambda: active(box), 10)
    key("Return")
    wait_for("the notice to close", program.no_dialog)
    wait_for("MainWindow active again", lambda: active(frame), 10)
    if speech:
        wait_for("the reply to be spoken", lambda: recording.loud_seconds() > 0.1, 10)
        recording.wait_until_quiet()  # REPLY lasts 1.2 s
        recording.stop()
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
    if speech:
        same, other = speech_match(recording.path, [REPLY, OTHER_REPLY])
        check(same >= 0.9, f"the reply heard is not {REPLY} (correlation {same})")
        check(other <= 0.5, f"a different reply matches what was heard ({other})")


def case_wayland_preferred():
    """A Wayland session also offers X11 (XWayland, here the Xvfb): with
    neither forced, the program is a Wayland client."""
    env = dict(os.environ, WAYLAND_DISPLAY=os.environ["QIDUO_WAYLAND_DISPLAY"])
    env.pop("GDK_BACKEND")
    run("xdotool", "windowfocus", "--sync", str(compositor_xwindow()))
    program = WaylandProgram(env=env)
    frame = program.main_window()
    wait_for("MainWindow to be active", lambda: active(frame), 10)
    # On X11 its window would be on the X server before it is active.
    check(program.xwindows() == [], f"the program has X windows {program.xwindows()}")
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_keys("ok")
    wait_for(f"typed text in 编辑框1 (it has {program.edit_text()!r})",
             lambda: program.edit_text() == "ok")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


# -------------------------------------------------------------- PipeWire

def case_pipewire_speech():
    info = run("pactl", "info").stdout
    check("PipeWire" in info, f"the sound server is not PipeWire's: {info}")
    speech.case_speech_reply_heard()


# ------------------------------------------------- GNOME's X11 window manager

def case_mutter_x11():
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE, 10)
    check_control_rectangles(program)
    window = program.main_xwindow()
    wait_for("MainWindow to be active", lambda: active_xwindow() == window, 10)
    type_text(program, "ok 好")
    clear_edit_box(program)
    box = open_notice(program, REPLY_PHRASE, REPLY)
    key("Return")
    wait_for("the notice to close", program.no_dialog)
    # The window manager gives the keyboard back to MainWindow.
    wait_for(f"MainWindow active again (active: {active_xwindow()}, MainWindow {window})",
             lambda: active_xwindow() == window, 5)
    # 确定 was clicked, and keeps the focus.
    wait_for(f"the focus on 按钮1 (it is on {program.focused()})",
             lambda: program.focused() == ["按钮1"], 5)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
