"""Screenshots of the real Linux program for the README, taken with the
end-to-end harness's helpers: the window with a phrase typed in, then the
notice answering it. Run inside an X session with a window manager and a
private D-Bus session (tools/screenshots.sh does that):

    screenshots.py OUT_DIR
"""

import os
import sys

from harness.actions import check_window_place, type_text
from harness.atspi import label_texts
from harness.checks import CaseFailed, check, pump, wait_for
from harness.commands import run
from harness.layout import CENTRED, WINDOW_SIZE
from harness.program import Program
from harness.texts import NOTICE_CAPTION, REPLY, REPLY_PHRASE
from harness.x11 import click_centre, frame_rectangle, key, xwindow_title

MARGIN = 0  # the notice sits over the window: the frame is enough


def capture(path, rectangles):
    """The part of the screen around the rectangles, with a small margin."""
    left = max(min(x for x, _, _, _ in rectangles) - MARGIN, 0)
    top = max(min(y for _, y, _, _ in rectangles) - MARGIN, 0)
    right = max(x + w for x, _, w, _ in rectangles) + MARGIN
    bottom = max(y + h for _, y, _, h in rectangles) + MARGIN
    geometry = f"{right - left}x{bottom - top}+{left}+{top}"
    result = run("import", "-window", "root", "-crop", geometry, "+repage", path, timeout=30)
    check(result.returncode == 0, f"import: {result.stderr}")
    print(f"wrote {path} ({geometry})")


def main(out_dir):
    program = Program()
    window = program.main_xwindow()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_text(program, REPLY_PHRASE)  # real keys, one character at a time
    wait_for("the phrase in 编辑框1", lambda: program.edit_text() == REPLY_PHRASE)
    pump(0.5)  # let the caret and the text settle on screen
    frame = frame_rectangle(window)
    capture(os.path.join(out_dir, "linux-window.png"), [frame])

    click_centre(program.control("按钮1"))
    box = program.dialog()
    texts = label_texts(box)
    check(texts and texts[0] == REPLY, f"notice text {texts!r}")
    notice = wait_for("the notice's X window", lambda: [
        w for w in program.xwindows() if xwindow_title(w) == NOTICE_CAPTION])[0]
    pump(0.5)
    capture(os.path.join(out_dir, "linux-notice.png"), [frame, frame_rectangle(notice)])

    key("Return")
    wait_for("the notice to close", program.no_dialog)
    # The window manager may leave the focus nowhere once the notice is gone.
    def focused_again():
        program.control("编辑框1").queryComponent().grabFocus()
        return program.focused() == ["编辑框1"]
    wait_for("the focus back in 编辑框1", focused_again)
    key("Escape")
    check(program.wait_exit(10) == 0, "exit status after Esc")


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except CaseFailed as failure:
        print(f"screenshots: {failure}", file=sys.stderr)
        sys.exit(1)
