"""End-to-end cases of the Linux program.

Exact texts, extents and focus come from AT-SPI; keys and clicks are real X
input through XTest (xdotool), with the helpers of the harness package. Run
by run-case.sh inside a private X server and D-Bus session:

    driver.py CASE

Every wait is bounded; every program started here is killed at exit.
"""

import os
import re
import sys
import time

import pyatspi

from harness.actions import (answer_and_wait_for_speech, answers_name_and_closes, ask,
                             check_control_rectangles, check_window_place, clear_edit_box,
                             dismiss_by, open_notice, paste, takes_input_again, type_text)
from harness.atspi import descendant_roles, find_button, iter_buttons, label_texts
from harness.audio import (SPEECH_PROBE, SinkRecording, kill_sound_server, play_into_microphone,
                           pulse_streams, recording_streams, speech_match, speech_workdir)
from harness.checks import CaseFailed, check, pump, stays, wait_for
from harness.commands import run
from harness.layout import CENTRED, CONTROLS, WINDOW_SIZE
from harness.program import (DICTATION_EXE, EXE, FAULT_EXE, NOTICE_EXE, Program, WRAPPER,
                             pinned_clock_environment)
from harness.texts import (HOME_PAGE_URL, LONG_REPLY_PHRASE, NEAR_MISSES, NOT_A_PHRASE, PHRASES,
                           REPLY, REPLY_PHRASE, URL, URL_PHRASE, URL_REPLY)
from harness.urls import check_url_handler, recorded_urls
from harness.x11 import (WITH_WM, active_xwindow, click_at, click_centre, frame_rectangle, key,
                         wait_window_titles, xproperty, xwindow_geometry, xwindow_title)
from harness.run import run_case


def case_window_place_no_wm():
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    window = program.main_xwindow()
    check(xwindow_title(window) == "", "the title is not empty")
    check(re.fullmatch(r'WM_NAME\(\w+\) =( "")?', xproperty(window, "WM_NAME")),
          f"WM_NAME: {xproperty(window, 'WM_NAME')}")
    check(program.main_window().name == "", "the accessible frame has a name")
    # The program's own icon, small and big (set once the first frame is out).
    icons = []

    def all_icons():
        icons[:] = re.findall(r"Icon \((\d+) x (\d+)\)", xproperty(window, "_NET_WM_ICON"))
        return icons == [("16", "16"), ("32", "32"), ("48", "48"), ("64", "64")]
    try:
        wait_for("the program's icons", all_icons)
    except CaseFailed as failure:
        raise CaseFailed(f"{failure}: icons {icons}") from failure
    hints = xproperty(window, "WM_NORMAL_HINTS")
    check("minimum size: 532 by 250" in hints and "maximum size: 532 by 250" in hints,
          f"the window can be resized: {hints}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_small_screen():
    # On a screen smaller than the window, it hangs over the top-left edges
    # by the same amount on each side, and keeps its size.
    width, height = (int(v) for v in os.environ["QIDUO_E2E_SCREEN"].split("x"))
    check(width < WINDOW_SIZE[0] and height < WINDOW_SIZE[1], f"screen {width}x{height}")
    expected = (int((width - WINDOW_SIZE[0]) / 2), int((height - WINDOW_SIZE[1]) / 2))
    program = Program()
    check_window_place(program, expected + WINDOW_SIZE)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_frame_openbox():
    check(WITH_WM, "this case needs the window manager")
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    window = program.main_xwindow()
    # The frame really has decorations: the client is smaller than it.
    client = xwindow_geometry(window)
    check(client[2:] != WINDOW_SIZE, f"openbox did not decorate the window: client {client}")
    actions = xproperty(window, "_NET_WM_ALLOWED_ACTIONS")
    check("_NET_WM_ACTION_MINIMIZE" in actions, f"cannot be minimised: {actions}")
    for refused in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                    "_NET_WM_ACTION_RESIZE"):
        check(refused not in actions, f"{refused} is allowed: {actions}")
    # Controls keep their places relative to the client area.
    check_control_rectangles(program)
    # The frame stays put a while later (no late resize by the WM).
    stays("the centred frame", lambda: frame_rectangle(window) == CENTRED + WINDOW_SIZE, 0.5)
    wait_for("MainWindow to be active", lambda: active_xwindow() == window)
    # Under the window manager too, typing goes into 编辑框1 without a click.
    type_text(program, "ok 好")
    # The close button: the rightmost of openbox's title bar (layout NLIMC).
    x, y, w, _ = frame_rectangle(window)
    click_at(x + w - 10, y + 10)
    check(program.wait_exit() == 0, "exit status after the close button")


def case_controls():
    program = Program()
    check_control_rectangles(program)
    # The one line of text is centred vertically in the 40-pixel box.
    type_text(program, "W")
    entry = program.control("编辑框1")
    box = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    char = entry.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    box_centre = box.y + box.height / 2
    char_centre = char[1] + char[3] / 2
    check(abs(box_centre - char_centre) <= 2,
          f"text line centred at {char_centre}, the box at {box_centre}")
    # A long text scrolls sideways: the box keeps its size, the end stays in
    # view and the start scrolls out.
    long_text = "W" + "0123456789" * 10
    type_text(program, long_text[1:])
    check(program.edit_text() == long_text, "the long text was cut")
    box_after = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check((box_after.width, box_after.height) == (240, 40), "the box changed size")
    last = entry.queryText().getCharacterExtents(len(long_text) - 1, pyatspi.DESKTOP_COORDS)
    first = entry.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    check(box.x <= last[0] < box.x + box.width, f"the last character is out of view at {last}")
    check(first[0] < box.x, f"the text did not scroll: the first character is at {first}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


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


def case_accessible_names():
    # What a screen reader announces: role and name of each control, the
    # buttons' click action, and a name that stays put while the text changes.
    program = Program()
    found, _ = program.controls()
    for name, (role, accessible_name, _) in CONTROLS.items():
        control = found[name]
        check(control.getRoleName() == role, f"{name}: role {control.getRoleName()!r}")
        check(control.name == accessible_name, f"{name}: name {control.name!r}")
    for name in ("按钮1", "按钮2"):
        action = found[name].queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        check("click" in actions, f"{name}: actions {actions}")
    found["编辑框1"].queryEditableText().setTextContents("现在几点了")
    wait_for("the typed text", lambda: program.edit_text() == "现在几点了")
    check(program.control("编辑框1").name == CONTROLS["编辑框1"][1],
          f"the edit box's name changed with its text: {program.control('编辑框1').name!r}")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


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


def case_current_directory_and_second_instance():
    # Started from elsewhere, each instance works in the program's own folder.
    first = Program(cwd="/")
    first.main_window()
    folder = os.path.dirname(os.path.realpath(EXE))
    check(os.readlink(f"/proc/{first.proc.pid}/cwd") == folder,
          f"current directory {os.readlink(f'/proc/{first.proc.pid}/cwd')}, not {folder}")
    # A second start opens a second, independent window at the same place.
    second = Program(cwd="/tmp")
    check_window_place(second, CENTRED + WINDOW_SIZE)
    check(os.readlink(f"/proc/{second.proc.pid}/cwd") == folder, "second instance's folder")
    first_window = first.main_xwindow()
    check(second.main_xwindow() != first_window, "the second start reused the first window")
    # Esc reaches the focused window, the second; the first stays.
    key("Escape")
    check(second.wait_exit() == 0, "the second instance's exit status")
    stays("the first instance", first.running, 0.3)
    run("xdotool", "windowfocus", "--sync", str(first_window))
    key("Escape")
    check(first.wait_exit() == 0, "the first instance's exit status")


def case_startup_failure():
    program = Program(FAULT_EXE)
    box = program.dialog(10)
    check(program.top_levels(("frame",)) == [], "MainWindow was shown")
    check(box.getRoleName() == "alert", f"role {box.getRoleName()}")
    check(box.name == "Error", f"not an error box: {box.name!r}")
    wait_window_titles(program, ["错误"])
    texts = [t for t in label_texts(box) if t]
    check(texts == ["运行时出错!\n\n错误信息：载入启动窗口失败\n"], f"box text {texts!r}")
    check("icon" in descendant_roles(box), "the error box has no icon")
    check(len(list(iter_buttons(box))) == 1, "the error box has more than one button")
    ok = find_button(box, ("OK", "_OK", "确定"))
    check(ok is not None, "no OK button")
    click_centre(ok)
    status = program.wait_exit()
    check(status == 255, f"exit status {status}, not 255 (-1)")


def case_no_display():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    program = Program(env=env)
    status = program.wait_exit(10)
    err = program.stderr()
    check(status == 255, f"exit status {status}, not 255")
    for expected in ("错误", "运行时出错!", "错误信息：载入启动窗口失败", "display"):
        check(expected in err, f"stderr lacks {expected!r}: {err!r}")


def case_negative_control():
    # The harness must be able to fail: the stored place 50, 50 is not where
    # the window is, so that check has to fail while the true one passes.
    program = Program()
    check_window_place(program, CENTRED + WINDOW_SIZE)
    try:
        check_window_place(program, (50, 50) + WINDOW_SIZE, timeout=0.5)
    except CaseFailed:
        pass
    else:
        raise CaseFailed("a wrong expected place passed")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_notice_caption_and_text():
    program = Program()
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "OK")
    takes_input_again(program)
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
    check([b.name for b in iter_buttons(box)] == ["确定(O)"],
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
    notice = [w for w in program.xwindows() if xwindow_title(w) == "信息："]
    check(len(notice) == 1, "the notice's X window")
    x, y, w, _ = frame_rectangle(notice[0])
    click_at(x + w - 10, y + 10)
    takes_input_again(program)
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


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


def start_dictation(program):
    """Clicks 按钮2 and waits for the program's recording stream."""
    check(recording_streams() == 0, "something records before the click")
    clicked = time.monotonic()
    click_centre(program.control("按钮2"))
    wait_for("the program to record", lambda: recording_streams() == 1, 5)
    print(f"click to recording: {(time.monotonic() - clicked) * 1000:.0f} ms")


def close_while_dictating(program):
    closing = time.monotonic()
    key("Escape")
    status = program.wait_exit()
    print(f"close while dictating to exit: {(time.monotonic() - closing) * 1000:.0f} ms")
    check(status == 0, f"exit status {status}")
    check(recording_streams() == 0, "a recording stream outlived the program")


def case_dictation_recognized_event():
    # The probe is the program plus a handler on 语音识别1's recognized event
    # that logs the GBK bytes it is given.
    log = os.path.join(os.environ["XDG_RUNTIME_DIR"], "recognized.log")
    program = Program(DICTATION_EXE, dict(os.environ, QIDUO_RECOGNIZED_LOG=log))
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_text(program, "hello")
    start_dictation(program)
    played = time.monotonic()
    play_into_microphone("goforward.raw")

    def logged():
        if not os.path.exists(log):
            return None
        with open(log) as lines:
            return lines.read().split() or None
    heard = wait_for("the recognized event", logged, 20)
    print(f"recognized raised {time.monotonic() - played:.2f} s after playback began")
    check(heard == ["go forward ten meters".encode("gbk").hex()], f"recognized with {heard}")
    check(program.edit_text() == "hello" and program.no_dialog(), "the program reacted")
    close_while_dictating(program)


def case_dictation_changes_nothing():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    type_text(program, "hello")
    start_dictation(program)
    play_into_microphone("goforward.raw").wait(15)
    # Recognition ends within about a second of the speech (see the case above).
    stays("编辑框1 unchanged and no notice",
          lambda: program.edit_text() == "hello" and program.no_dialog(), 4.0)
    check(recording_streams() == 1, "dictation stopped by itself")
    # Active: a second click starts nothing more.
    click_centre(program.control("按钮2"))
    stays("one recording stream", lambda: recording_streams() == 1, 1.0)
    close_while_dictating(program)


def case_dictation_close_at_once():
    # Closed while the speech model is still loading.
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    start_dictation(program)
    close_while_dictating(program)


def case_dictation_without_audio_server():
    program = Program()
    wait_for("the focus in 编辑框1", lambda: program.focused() == ["编辑框1"])
    button = program.control("按钮2")
    for _ in range(3):
        click_centre(button)
    stays("no notice, the program running",
          lambda: program.no_dialog() and program.running(), 1.0)
    click_centre(program.control("编辑框1"))
    type_text(program, "ok")
    check(program.edit_text() == "ok", "the window does not take input")
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")


def case_speech_reply_heard():
    check(SPEECH_PROBE and os.environ.get("PULSE_SERVER"), "needs run-case.sh --pulse")
    recording = SinkRecording(os.path.join(speech_workdir(), "heard.raw"))
    program = Program()
    box = ask(program, "你的名字是")
    texts = label_texts(box)
    check(texts and texts[0] == "我是奇朵", f"notice text {texts!r}")
    # Nothing is spoken while the notice is up: a reply is heard 0.02 to
    # 0.08 s after it is asked for (measured at load 5).
    pump(1.0)
    check(recording.loud_seconds() == 0, "speech before the notice was dismissed")
    dismiss_by(box, "Return")
    takes_input_again(program)
    wait_for("the reply to be spoken", lambda: recording.loud_seconds() > 0.1, 10)
    recording.wait_until_quiet()  # 我是奇朵 lasts 1.2 s
    recording.stop()
    key("Escape")
    check(program.wait_exit() == 0, "exit status after Esc")
    same, other = speech_match(recording.path, ["我是奇朵", "你觉得呢？"])
    check(same >= 0.9, f"the reply heard is not 我是奇朵 (correlation {same})")
    check(other <= 0.5, f"a different reply matches what was heard ({other})")


def case_speech_close_while_speaking():
    check(SPEECH_PROBE and os.environ.get("PULSE_SERVER"), "needs run-case.sh --pulse")
    recording = SinkRecording(os.path.join(speech_workdir(), "heard.raw"))
    program = Program()
    # The date and time take about 7 s to say.
    box = ask(program, "现在的准确时间")
    dismiss_by(box, "Return")
    wait_for("the reply to be spoken", lambda: recording.loud_seconds() > 0.3, 10)
    started = time.monotonic()
    key("Escape")
    status = program.wait_exit(6.0)
    took = time.monotonic() - started
    pump(0.1)  # the monitor's last block before the exit
    heard_at_exit = recording.loud_seconds()
    pump(1.0)
    recording.stop()
    heard_after = recording.loud_seconds() - heard_at_exit
    print(f"exit status {status} {took:.2f} s after Esc; speech heard {heard_at_exit:.2f} s before, "
          f"{heard_after:.2f} s after")
    check(status == 0, f"exit status {status}")
    # The reply lasts about 7 s and Esc came 0.3 s into it: an exit that
    # waited for the speech would take over 6 s. 4 s leaves a loaded machine
    # time to tear the window down.
    check(took < 4.0, f"closing took {took:.2f} s: the speech held it up")
    check(heard_after < 0.15, "the speech went on after the program ended")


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


def case_audio_server_killed_while_speaking():
    program = Program()
    answer_and_wait_for_speech(program, LONG_REPLY_PHRASE)
    kill_sound_server()
    stays("the program after the sound server died",
          lambda: program.running() and program.no_dialog(), 1.0)
    # Answers go on, silent; dictation fails quietly.
    clear_edit_box(program)
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "Return")
    click_centre(program.control("按钮2"))
    stays("nothing shown by 语音识别", lambda: program.running() and program.no_dialog()
          and len(program.xwindows()) == 1, 1.0)
    answers_name_and_closes(program)


def case_audio_server_killed_while_dictating():
    program = Program()
    click_centre(program.control("按钮2"))
    wait_for("dictation to record", lambda: pulse_streams(program, "source-outputs") > 0, 30)
    kill_sound_server()
    stays("the program after the sound server died",
          lambda: program.running() and program.no_dialog(), 1.5)
    click_centre(program.control("按钮2"))
    stays("a further 语音识别 click", lambda: program.running() and program.no_dialog(), 1.0)
    answers_name_and_closes(program)


def case_no_espeak_data():
    # espeak-ng reads its data from ESPEAK_DATA_PATH: an empty folder leaves
    # the program without a voice, answering in silence.
    empty = os.path.join(os.environ["XDG_RUNTIME_DIR"], "no-espeak-data")
    os.makedirs(empty, exist_ok=True)
    program = Program(env=dict(os.environ, ESPEAK_DATA_PATH=empty))
    box = open_notice(program, REPLY_PHRASE, REPLY)
    dismiss_by(box, "Return")
    stays("silence", lambda: pulse_streams(program, "sink-inputs") == 0 and program.running(), 1.5)
    answers_name_and_closes(program)


def case_speaks_with_espeak_data():
    # The control of the case above: with its data, the reply is heard.
    program = Program()
    answer_and_wait_for_speech(program, REPLY_PHRASE)
    answers_name_and_closes(program)


def case_current_directory_deleted():
    # Started in a folder that is gone by the time the program runs.
    gone = os.path.join(os.environ["XDG_RUNTIME_DIR"], "gone")
    os.makedirs(gone)
    program = Program(argv=["sh", "-c", 'cd "$1" && rmdir "$1" && exec "$2"', "sh", gone, EXE])
    folder = os.path.dirname(os.path.realpath(EXE))
    program.main_window()
    check(os.readlink(f"/proc/{program.proc.pid}/cwd") == folder, "current directory")
    answers_name_and_closes(program)


def case_valgrind_conversation():
    # The whole conversation under memcheck: start, a phrase answered, the
    # notice dismissed, Esc. valgrind's exit status is 99 on any error or
    # definite leak.
    check(WRAPPER and WRAPPER[0] == "valgrind", "run with run-case.sh --valgrind")
    program = Program()
    # Set through AT-SPI: xdotool's remapped keys for Chinese come and go
    # faster than the program reads them under valgrind.
    program.control("编辑框1").queryEditableText().setTextContents(REPLY_PHRASE)
    wait_for("the phrase in 编辑框1", lambda: program.edit_text() == REPLY_PHRASE)
    click_centre(program.control("按钮1"))
    box = program.dialog()
    texts = label_texts(box)
    check(texts and texts[0] == REPLY, f"notice text {texts!r}")
    dismiss_by(box, "OK")
    wait_for("the notice to close", program.no_dialog)
    # With a sound server, the speech thread and PulseAudio are in the run.
    if os.environ.get("QIDUO_E2E_PULSE_PID_FILE"):
        wait_for("the reply to be spoken", lambda: pulse_streams(program, "sink-inputs") > 0, 10)
    key("Escape")
    status = program.wait_exit(6)
    log = os.environ.get("QIDUO_E2E_VALGRIND_LOG", "")
    check(status == 0, f"exit status {status} under valgrind (log in {log})")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}


if __name__ == "__main__":
    sys.exit(run_case(CASES, "driver.py"))
