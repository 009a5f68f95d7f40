"""The http handler of the session and the URLs it recorded."""

import os

from gi.repository import Gio

from harness.checks import check


URL_LOG = os.environ.get("BROWSER_LOG", "")


def check_url_handler(expected_present):
    handler = Gio.AppInfo.get_default_for_uri_scheme("http")
    if expected_present:
        check(handler is not None and handler.get_id() == "qiduo-url-recorder.desktop",
              f"the URL recorder is not the http handler: {handler and handler.get_id()}")
    else:
        check(handler is None, f"an http handler exists: {handler and handler.get_id()}")


def recorded_urls():
    try:
        with open(URL_LOG, encoding="utf-8") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []
