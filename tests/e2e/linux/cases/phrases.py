"""The phrase table with the clock pinned, and texts close to a phrase that
answer nothing.
"""

import re

from harness.actions import clear_edit_box, dismiss_by, open_notice, type_text
from harness.checks import check, stays, wait_for
from harness.program import Program, pinned_clock_environment
from harness.texts import HOME_PAGE_URL, NEAR_MISSES, PHRASES
from harness.urls import check_url_handler, recorded_urls
from harness.x11 import click_centre, key


def case_ten_phrases():
    check_url_handler(True)
    check(re.fullmatch(r"http://www\.[^/]+/", HOME_PAGE_URL), f"home page {HOME_PAGE_URL!r}")
    program = Program(env=pinned_clock_environment())
    urls = []
    for phrase, reply, url in PHRASES:
        clear_edit_box(program)
        box = open_notice(program, phrase, reply)
        # A site opened is at the recorder within 0.04 s (measured at load 5).
        stays(f"no URL while the notice for {phrase} is up", lambda: recorded_urls() == urls, 1.0)
        dismiss_by(box, "Return")
        wait_for("the notice to close", program.no_dialog)
        if url is not None:
            urls.append(url)
            wait_for(f"{url} at the browser (got {recorded_urls()})",
                     lambda: recorded_urls() == urls, 10)
        stays(f"nothing more after {phrase}",
              lambda: recorded_urls() == urls and program.no_dialog(), 0.3)
    for text in NEAR_MISSES:
        clear_edit_box(program)
        type_text(program, text)
        click_centre(program.control("按钮1"))
        stays(f"no answer to {text!r}",
              lambda: program.no_dialog() and recorded_urls() == urls, 0.7)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
