"""Opening a site: the URL reaches the http handler once the notice is
closed, and nothing is shown when there is no handler.
"""

from harness.actions import dismiss_by, open_notice, takes_input_again
from harness.checks import check, stays, wait_for
from harness.program import Program
from harness.texts import URL, URL_PHRASE, URL_REPLY
from harness.urls import check_url_handler, recorded_urls
from harness.x11 import key


def case_navigation_url():
    check_url_handler(True)
    program = Program()
    box = open_notice(program, URL_PHRASE, URL_REPLY)
    # The site opens only once the notice has been dismissed (when it opens
    # it is at the recorder within 0.04 s, measured at load 5).
    stays("no URL while the notice is up", lambda: recorded_urls() == [], 1.0)
    dismiss_by(box, "Return")
    wait_for(f"the URL {URL} at the browser (got {recorded_urls()})",
             lambda: recorded_urls() == [URL], 10)
    takes_input_again(program)
    stays("one URL", lambda: recorded_urls() == [URL], 0.3)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_navigation_no_handler():
    check_url_handler(False)
    program = Program()
    before = [program.main_xwindow()]
    box = open_notice(program, URL_PHRASE, URL_REPLY)
    dismiss_by(box, "Return")
    takes_input_again(program)
    # Nothing is shown: no box of the program, no new window.
    stays("nothing shown", lambda: program.no_dialog()
          and sorted(program.xwindows()) == before and program.running(), 1.0)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
