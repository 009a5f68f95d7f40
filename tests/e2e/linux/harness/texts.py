"""The phrases the cases type, the replies and URLs they expect, and the
program's other texts they look for: each spelled here once."""

import os


REPLY_PHRASE, REPLY = "你的名字是", "我是奇朵"
# Another reply, for telling what is heard from REPLY.
OTHER_PHRASE, OTHER_REPLY = "你的性别是", "你觉得呢？"
URL_PHRASE, URL_REPLY, URL = "打开必应", "好的", "http://www.bing.com"
HOUR_PHRASE = "现在几点了"
HOME_PAGE_URL = os.environ.get("QIDUO_HOME_PAGE_URL", "")


def hour_reply(hour):
    """The answer to HOUR_PHRASE at that hour."""
    return f"现在{hour}点"


# The notice's caption, and its one button as GTK names it (under zh_CN,
# GTK's own translation).
NOTICE_CAPTION = "信息："
ZH_CN_OK_NAME = "确定(O)"
OK_NAMES = ("OK", "_OK", "确定", ZH_CN_OK_NAME)

# The box of a failed start-up: its caption and its text, whose lines are
# also written to stderr when there is no display to show the box on.
ERROR_CAPTION = "错误"
RUNTIME_ERROR = "运行时出错!"
STARTUP_WINDOW_FAILED = "错误信息：载入启动窗口失败"
STARTUP_FAILURE_TEXT = f"{RUNTIME_ERROR}\n\n{STARTUP_WINDOW_FAILED}\n"

# Replies long enough to be still speaking a moment later: the date and time.
LONG_REPLY_PHRASE = "现在的准确时间"

# The clock stands still at a Sunday morning for the clock replies.
PINNED_TIME = "2026-03-15 09:07:05"
PHRASES = [
    (OTHER_PHRASE, OTHER_REPLY, None),
    (HOUR_PHRASE, hour_reply(9), None),
    ("现在周几", "现在周1", None),  # Sunday is 1
    (LONG_REPLY_PHRASE, "现在是2026年3月15日9时7分5秒", None),
    (REPLY_PHRASE, REPLY, None),
    ("打开百度", URL_REPLY, "http://www.baidu.com"),
    ("打开谷歌", URL_REPLY, "http://www.google.com"),
    ("打开360搜索", URL_REPLY, "http://www.so.com"),
    (URL_PHRASE, URL_REPLY, URL),
    ("打开本软件网址", URL_REPLY, HOME_PAGE_URL),
]

# Texts close to a phrase that must answer nothing.
NEAR_MISSES = ["现在几点了 ", "现在几点了？", "打开３６０搜索", " 你的名字是", "打开必应。", ""]
NOT_A_PHRASE = "不是短语"
