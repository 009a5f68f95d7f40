"""The phrases the cases type and the replies and URLs they expect."""

import os


REPLY_PHRASE, REPLY = "你的名字是", "我是奇朵"
URL_PHRASE, URL_REPLY, URL = "打开必应", "好的", "http://www.bing.com"
OK_NAMES = ("OK", "_OK", "确定", "确定(O)")
HOME_PAGE_URL = os.environ.get("QIDUO_HOME_PAGE_URL", "")

# The clock stands still at a Sunday morning for the clock replies.
PINNED_TIME = "2026-03-15 09:07:05"
PHRASES = [
    ("你的性别是", "你觉得呢？", None),
    ("现在几点了", "现在9点", None),
    ("现在周几", "现在周1", None),  # Sunday is 1
    ("现在的准确时间", "现在是2026年3月15日9时7分5秒", None),
    ("你的名字是", "我是奇朵", None),
    ("打开百度", "好的", "http://www.baidu.com"),
    ("打开谷歌", "好的", "http://www.google.com"),
    ("打开360搜索", "好的", "http://www.so.com"),
    ("打开必应", "好的", "http://www.bing.com"),
    ("打开本软件网址", "好的", HOME_PAGE_URL),
]

# Texts close to a phrase that must answer nothing.
NEAR_MISSES = ["现在几点了 ", "现在几点了？", "打开３６０搜索", " 你的名字是", "打开必应。", ""]
NOT_A_PHRASE = "不是短语"

# Replies long enough to be still speaking a moment later.
LONG_REPLY_PHRASE = "现在的准确时间"
