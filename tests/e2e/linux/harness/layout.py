"""Where MainWindow and its controls are, and what they are called."""


# Xvfb's screen is 1024x768 (run-case.sh).
WINDOW_SIZE = (532, 250)

# (1024 - 532) / 2, (768 - 250) / 2
CENTRED = (246, 259)

# Each visible control: accessible role, name and rectangle in the window.
CONTROLS = {
    # The edit box has no caption; its name says what to type.
    "编辑框1": ("text", "输入一句话，然后点击确定", (120, 16, 240, 40)),
    "按钮1": ("push button", "确定", (208, 104, 104, 48)),
    "按钮2": ("push button", "语音识别", (336, 88, 56, 32)),
}
