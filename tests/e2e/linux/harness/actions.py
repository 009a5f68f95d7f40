"""What the cases do with MainWindow and its notices: typing, asking,
checking a notice and closing it, and checking where things are."""

import re

import pyatspi

from harness.atspi import descendant_roles, find_button, iter_buttons, label_texts
from harness.audio import pulse_streams
from harness.checks import CaseFailed, check, pump, wait_for
from harness.commands import run
from harness.layout import CONTROLS
from harness.texts import NOTICE_CAPTION, OK_NAMES, REPLY, REPLY_PHRASE
from harness.x11 import click_centre, frame_rectangle, key, wait_window_titles


def type_text(program, text):
    """Types through the keyboard: ASCII in one go, other characters one by
    one. xdotool remaps a spare keycode for each of those and undoes the
    remap after the delay; now and then the program reads the key after the
    remap is gone and gets another character: what arrived instead is taken
    back and the character typed again (at most three times)."""
    for part in re.findall(r"[\x20-\x7e]+|[^\x20-\x7e]", text):
        before = program.edit_text()
        delay = "20" if part.isascii() else "120"
        for attempt in range(3):
            result = run("xdotool", "type", "--delay", delay, part)
            check(result.returncode == 0, f"xdotool type: {result.stderr}")
            try:
                wait_for(f"{part!r} in 编辑框1",
                         lambda: program.edit_text() == before + part, 2.0 if attempt < 2 else 5.0)
                break
            except CaseFailed:
                check(attempt < 2 and not part.isascii(),
                      f"{part!r} did not arrive: 编辑框1 holds {program.edit_text()!r}")
            while program.edit_text() != before and program.edit_text().startswith(before):
                key("BackSpace")
                pump(0.05)
            check(program.edit_text() == before, f"编辑框1 holds {program.edit_text()!r}")


def check_window_place(program, expected, timeout=5.0):
    """MainWindow's outer frame at expected (x, y, w, h)."""
    window = program.main_xwindow()
    wait_for(f"the frame at {expected} (it is at {frame_rectangle(window)})",
             lambda: frame_rectangle(window) == expected, timeout)


def check_control_rectangles(program):
    # The window's panel is its client area, inside any frame.
    client = program.main_window()[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    found, others = program.controls()
    for name, (_, _, (x, y, w, h)) in CONTROLS.items():
        e = found[name].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        got = (e.x - client.x, e.y - client.y, e.width, e.height)
        check(got == (x, y, w, h), f"{name} is at {got}, not {(x, y, w, h)}")
        check(found[name].getState().contains(pyatspi.STATE_SHOWING), f"{name} is not shown")
    # 语音识别1 is on the window but never shown nor focusable.
    for other in others:
        state = other.getState()
        check(not state.contains(pyatspi.STATE_SHOWING), f"{other.getRoleName()} is shown")
        check(not state.contains(pyatspi.STATE_FOCUSABLE), f"{other.getRoleName()} is focusable")


def open_notice(program, phrase, expected_text, by_keyboard=False):
    """Types the phrase, clicks 确定 (or presses Space on it) and returns the
    notice, checked to be captioned NOTICE_CAPTION with the exact text, no icon and
    one OK button."""
    type_text(program, phrase)
    if by_keyboard:
        key("Tab")
        wait_for("the focus on 按钮1", lambda: program.focused() == ["按钮1"])
        key("space")
    else:
        click_centre(program.control("按钮1"))
    box = program.dialog()
    check(box.name == NOTICE_CAPTION, f"accessible name {box.name!r}")
    wait_window_titles(program, ["", NOTICE_CAPTION])
    texts = label_texts(box)
    check(texts and texts[0] == expected_text and all(t == "" for t in texts[1:]),
          f"notice text {texts!r}, not {expected_text!r}")
    kinds = descendant_roles(box)
    check(not kinds & {"icon", "image"}, f"the notice has an icon: {kinds}")
    ok = find_button(box, OK_NAMES)
    check(ok is not None, "no OK button")
    check(sum(1 for _ in iter_buttons(box)) == 1, "more than one button")
    return box


def takes_input_again(program):
    """After a notice: no box left, the program runs, and keys reach 编辑框1."""
    wait_for("the notice to close", program.no_dialog)
    check(program.running(), "the program ended")
    before = program.edit_text()
    focus = program.focused()
    if focus != ["编辑框1"]:
        click_centre(program.control("编辑框1"))
        wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    key("End")  # the click put the caret where it landed
    type_text(program, "k")
    check(program.edit_text() == before + "k", "the keys did not reach 编辑框1")


def dismiss_by(box, way):
    if way == "OK":
        click_centre(find_button(box, OK_NAMES))
    else:
        key(way)


def clear_edit_box(program):
    if program.focused() != ["编辑框1"]:
        click_centre(program.control("编辑框1"))
        wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    key("ctrl+a", "BackSpace")
    wait_for("an empty 编辑框1", lambda: program.edit_text() == "")


def ask(program, phrase):
    """Puts the phrase into 编辑框1 (through AT-SPI: typing is not what these
    cases test), clicks 确定 and returns the notice."""
    program.control("编辑框1").queryEditableText().setTextContents(phrase)
    wait_for(f"{phrase!r} in 编辑框1", lambda: program.edit_text() == phrase)
    click_centre(program.control("按钮1"))
    return program.dialog()


def answers_name_and_closes(program):
    """Still responsive afterwards: 你的名字是 answers, and Esc ends with 0."""
    clear_edit_box(program)
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "Return")
    wait_for("the notice to close", program.no_dialog)
    key("Escape")
    status = program.wait_exit()
    check(status == 0, f"exit status {status} after Esc")
    err = program.stderr()
    check(err == "", f"the program wrote to stderr: {err[:2000]!r}")


def paste(program, text):
    """Puts text on the clipboard (owned by this process) and pastes it with
    Ctrl+V into 编辑框1."""
    import gi
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, Gtk
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    clipboard.set_text(text, -1)
    clipboard.store()
    pump(0.1)
    check(clipboard.wait_for_text() == text, "the clipboard does not hold the text")
    key("ctrl+v")


def answer_and_wait_for_speech(program, phrase):
    """Clicks 确定 on the phrase, closes the notice and returns once the
    program plays to the sound server."""
    clear_edit_box(program)
    type_text(program, phrase)
    click_centre(program.control("按钮1"))
    box = program.dialog()
    dismiss_by(box, "Return")
    wait_for("the notice to close", program.no_dialog)
    wait_for("the reply to be spoken", lambda: pulse_streams(program, "sink-inputs") > 0, 10)
