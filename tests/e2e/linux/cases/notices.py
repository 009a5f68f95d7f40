"""The notice: its caption, text, icon and button (under zh_CN too), the
texts the notice probe shows, each way of closing it, and the main window
it blocks while it is up.
"""

import os

import pyatspi

from harness.actions import (check_control_rectangles, check_window_place, dismiss_by, open_notice,
                             takes_input_again)
from harness.atspi import iter_buttons
from harness.checks import CaseFailed, check, stays, wait_for
from harness.commands import run
from harness.layout import CENTRED, WINDOW_SIZE
from harness.program import NOTICE_EXE, Program
from harness.texts import NOTICE_CAPTION, REPLY, REPLY_PHRASE, ZH_CN_OK_NAME
from harness.x11 import WITH_WM, click_at, frame_rectangle, key, xwindow_title


def case_notice_caption_and_text():
    program = Program()
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "OK")
    takes_input_again(program)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_chinese_locale():
    # Under zh_CN the fonts and GTK's own texts change; the layout and the
    # notice must not.
    env = dict(os.environ, LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8")
    check("zh_cn.utf8" in run("locale", "-a").stdout.lower().split(),
          "the zh_CN.UTF-8 locale is not generated (package locales)")
    program = Program(env=env)
    check_window_place(program, CENTRED + WINDOW_SIZE)
    check_control_rectangles(program)
    box = open_notice(program, REPLY_PHRASE, REPLY)
    check([b.name for b in iter_buttons(box)] == [ZH_CN_OK_NAME],
          f"buttons {[b.name for b in iter_buttons(box)]}")
    dismiss_by(box, "OK")
    takes_input_again(program)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_notice_probe_texts():
    # What 编辑框1 holds, read as GBK and shown back in a notice by the probe:
    # characters GBK cannot hold come back as "?", an empty box as an empty
    # notice with the same caption and button.
    program = Program(NOTICE_EXE)
    cases = [
        ("", ""),
        ("a😀b", "a?b"),
        ("€5 ½ 中文", "€5 ? 中文"),
        ("长" * 200, "长" * 200),
    ]
    for content, shown in cases:
        program.control("编辑框1").queryEditableText().setTextContents(content)
        wait_for(f"{content[:10]!r} in 编辑框1", lambda: program.edit_text() == content)
        box = open_notice(program, "", shown)
        dismiss_by(box, "Return")
        wait_for("the notice to close", program.no_dialog)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_notice_dismissal():
    # Each way of closing the notice, Esc included: it closes the notice and
    # never the window.
    program = Program()
    for way in ("Escape", "Return", "space", "OK"):
        program.control("编辑框1").queryEditableText().setTextContents("")
        box = open_notice(program, REPLY_PHRASE, REPLY)
        dismiss_by(box, way)
        try:
            takes_input_again(program)
        except CaseFailed as failure:
            raise CaseFailed(f"after {way}: {failure}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_notice_blocks_main_window():
    program = Program()
    # Opened with Space, so no pointer grab of 确定 can be what blocks.
    box = open_notice(program, REPLY_PHRASE, REPLY, by_keyboard=True)
    text_before = program.edit_text()
    # Even with the X input focus on MainWindow, neither clicks nor keys
    # reach it.
    main = program.main_xwindow()
    result = run("xdotool", "windowfocus", "--sync", str(main))
    check(result.returncode == 0, f"xdotool windowfocus: {result.stderr}")
    area = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    clicked = []
    for name in ("按钮1", "按钮2", "编辑框1"):
        e = program.control(name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # A point of the control that the notice does not cover.
        # (On the line of text: the edit box's frame does not take clicks.)
        middle = e.y + e.height // 2
        for x, y in ((e.x + e.width // 5, middle), (e.x + e.width * 4 // 5, middle),
                     (e.x + e.width // 2, middle)):
            if not (area.x <= x < area.x + area.width and area.y <= y < area.y + area.height):
                click_at(x, y)
                clicked.append(name)
                break
    check("编辑框1" in clicked, "the notice covers all of 编辑框1")
    key("x", "y", "BackSpace", "BackSpace", "BackSpace")
    stays("the blocked window",
          lambda: program.edit_text() == text_before and len(program.top_levels(
              ("alert", "dialog"))) == 1 and program.running(), 0.5)
    dismiss_by(box, "Return")
    takes_input_again(program)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_notice_close_button_openbox():
    check(WITH_WM, "this case needs the window manager")
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    box = open_notice(program, REPLY_PHRASE, REPLY)
    # Centred over MainWindow and focused.
    main = program.main_window().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    area = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    dx = (area.x + area.width / 2) - (main.x + main.width / 2)
    dy = (area.y + area.height / 2) - (main.y + main.height / 2)
    check(abs(dx) <= 2 and abs(dy) <= 30, f"the notice is off centre by {dx}, {dy}")
    wait_for("the notice to be active", lambda: box.getState().contains(pyatspi.STATE_ACTIVE))
    # Its close button: the rightmost of openbox's title bar.
    notice = [w for w in program.xwindows() if xwindow_title(w) == NOTICE_CAPTION]
    check(len(notice) == 1, "the notice's X window")
    x, y, w, _ = frame_rectangle(notice[0])
    click_at(x + w - 10, y + 10)
    takes_input_again(program)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
