"""Bad input: a long paste, characters GBK cannot hold and control
characters, rapid clicks and input while the notice is up.
"""

import pyatspi

from harness.actions import answers_name_and_closes, clear_edit_box, open_notice, paste, type_text
from harness.checks import check, stays, wait_for
from harness.commands import run
from harness.program import Program
from harness.texts import NOT_A_PHRASE, REPLY, REPLY_PHRASE
from harness.x11 import click_centre, key


def case_long_paste():
    # 100,000 characters, Chinese and ASCII, pasted at once: the program
    # takes them, answers nothing (no phrase) and stays responsive.
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    text = ("你的名字是abc" * 12500)[:100000]
    check(len(text) == 100000, "the text is not 100,000 characters")
    paste(program, text)
    got = wait_for("the pasted text in 编辑框1", lambda: len(program.edit_text()) > 0 and
                   program.edit_text(), 20)
    stays("the text settled", lambda: program.edit_text() == got, 0.5)
    check(text.startswith(got), f"编辑框1 holds something else: {got[:40]!r}")
    # The edit box has no limit of its own: it keeps what the toolkit holds,
    # 65,535 bytes of UTF-8 in GTK 3, cut at a whole character.
    kept = len(got.encode("utf-8"))
    check(kept == len(text.encode("utf-8")) or kept > 65535 - 4,
          f"编辑框1 kept only {len(got)} characters ({kept} bytes)")
    print(f"编辑框1 kept {len(got)} of {len(text)} characters ({kept} bytes)")
    click_centre(program.control("按钮1"))
    stays("no answer to the long text", lambda: program.no_dialog() and program.running(), 1.5)
    answers_name_and_closes(program)


def case_outside_gbk_and_control_characters():
    # Characters GBK cannot hold turn into "?" when read, control characters
    # stay what they are: neither makes a phrase, a crash or a message.
    program = Program()
    texts = [
        "😀",
        "你的名字是😀",
        "😀你的名字是",
        "你的名字是\U0001F44D\U0001F3FD",
        "\u0001\u0007\t\u001b你的名字是\u007f",
        "\u200b你的名字是\ufeff",
        "\ue000\ud7fb",
    ]
    for text in texts:
        program.control("编辑框1").queryEditableText().setTextContents(text)
        wait_for(f"{text!r} set", lambda: program.edit_text() != "" or text == "", 3)
        click_centre(program.control("按钮1"))
        stays(f"no answer to {text!r}", lambda: program.no_dialog() and program.running(), 0.7)
    # An emoji typed on the keyboard as well.
    clear_edit_box(program)
    type_text(program, "😀")
    click_centre(program.control("按钮1"))
    stays("no answer to a typed emoji", lambda: program.no_dialog() and program.running(), 0.7)
    answers_name_and_closes(program)


def case_rapid_clicks():
    # 50 clicks in quick succession on 确定 with a text that is no phrase.
    program = Program()
    type_text(program, NOT_A_PHRASE)
    e = program.control("按钮1").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    result = run("xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2),
                 "click", "--repeat", "50", "--delay", "15", "1", timeout=30)
    check(result.returncode == 0, f"xdotool click: {result.stderr}")
    stays("no answer to 50 clicks", lambda: program.no_dialog() and program.running(), 1.0)
    check(program.edit_text() == NOT_A_PHRASE, f"the text changed: {program.edit_text()!r}")
    answers_name_and_closes(program)


def case_input_while_notice_up():
    # With the notice up: clicks on both buttons and Esc over MainWindow.
    # None reaches MainWindow; Esc only closes the notice; no second notice
    # follows from clicks that were held back.
    program = Program()
    box = open_notice(program, REPLY_PHRASE, REPLY)
    area = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    for name in ("按钮1", "按钮2"):
        e = program.control(name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        spots = [(e.x + e.width * k // 6, e.y + e.height // 2) for k in range(1, 6)]
        free = [(x, y) for x, y in spots
                if not (area.x <= x < area.x + area.width and area.y <= y < area.y + area.height)]
        for x, y in free[:1]:
            result = run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "10",
                         "--delay", "15", "1", timeout=30)
            check(result.returncode == 0, f"xdotool click: {result.stderr}")
    stays("one notice and the window", lambda: program.running() and len(
        program.top_levels(("alert", "dialog"))) == 1, 0.5)
    run("xdotool", "windowfocus", "--sync", str(program.main_xwindow()))
    key("Escape")
    wait_for("Esc to close the notice", program.no_dialog)
    stays("no second notice, the window open",
          lambda: program.no_dialog() and program.running() and
          program.main_window().getState().contains(pyatspi.STATE_SHOWING), 1.5)
    answers_name_and_closes(program)
