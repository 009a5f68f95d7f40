"""The keyboard: typing into 编辑框1, the Tab order, Esc from each control,
the other keys that leave the window open, and Enter that answers nothing.
"""

import pyatspi

from harness.actions import dismiss_by, type_text
from harness.atspi import label_texts
from harness.checks import check, stays, wait_for
from harness.program import Program
from harness.texts import REPLY, REPLY_PHRASE
from harness.x11 import key


def case_typing():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    # No click anywhere: the keys reach 编辑框1 because the focus starts there.
    type_text(program, "Hello 123")
    type_text(program, "你好，奇朵？")
    check(program.edit_text() == "Hello 123你好，奇朵？", f"text: {program.edit_text()!r}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_tab_order():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    steps = [
        ("Tab", "按钮1"), ("Tab", "按钮2"), ("Tab", "编辑框1"), ("Tab", "按钮1"),
        ("shift+Tab", "编辑框1"), ("shift+Tab", "按钮2"), ("shift+Tab", "按钮1"),
        ("shift+Tab", "编辑框1"),
    ]
    for pressed, expected in steps:
        key(pressed)
        wait_for(f"the focus on {expected} after {pressed} (it is on {program.focused()})",
                 lambda: program.focused() == [expected], 3)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_esc_closes():
    # Esc from each control of the focus order, reached by Tab.
    for tabs, name in ((0, "编辑框1"), (1, "按钮1"), (2, "按钮2")):
        program = Program()
        wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
        for _ in range(tabs):
            key("Tab")
        wait_for(f"the focus on {name}", lambda: program.focused() == [name])
        key("Escape")
        status = program.wait_exit()
        check(status == 0, f"exit status {status} after Esc on {name}")


def case_other_escapes_keep_window():
    program = Program()
    window = program.main_window()
    for pressed in ("shift+Escape", "ctrl+Escape", "F1", "Return"):
        key(pressed)
        stays(f"MainWindow after {pressed}",
              lambda: program.running() and window.getState().contains(pyatspi.STATE_SHOWING)
              and program.no_dialog(), 0.4)
    check(program.focused() == ["编辑框1"], f"the focus moved to {program.focused()}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_enter_does_not_answer():
    program = Program()
    type_text(program, REPLY_PHRASE)
    key("Return")
    stays("no notice after Enter in 编辑框1", program.no_dialog, 0.7)
    key("Tab")
    wait_for("the focus on 按钮1", lambda: program.focused() == ["按钮1"])
    for pressed in ("Return", "KP_Enter"):
        key(pressed)
        stays(f"no notice after {pressed} on 按钮1", program.no_dialog, 0.7)
    # Space on the same button does answer.
    key("space")
    box = program.dialog()
    check(label_texts(box)[0] == REPLY, f"notice text {label_texts(box)!r}")
    dismiss_by(box, "OK")
    wait_for("the notice to close", program.no_dialog)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
