"""Checks and bounded waits: a case fails with CaseFailed, and every wait
pumps the main context so that libatspi sees the events that update its
cache."""

import os
import time

from gi.repository import GLib


SLOW = float(os.environ.get("QIDUO_E2E_SLOW", "1"))


class CaseFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailed(message)


def pump(seconds=0.0):
    """Lets libatspi see the events that update its cache."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(what, predicate, timeout=5.0):
    timeout *= SLOW
    end = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # a widget going away mid-query
            last_error = error
        if time.monotonic() >= end:
            detail = f" (last error: {last_error})" if last_error else ""
            raise CaseFailed(f"timed out after {timeout:.1f} s waiting for {what}{detail}")
        time.sleep(0.01)


def stays(what, predicate, seconds):
    """Checks that predicate holds for the whole period."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        check(predicate(), f"{what} no longer held")
        time.sleep(0.02)
