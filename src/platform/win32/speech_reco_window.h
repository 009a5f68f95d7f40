// The window of 语音识别1 on Windows: a hidden child of MainWindow that only
// receives the recognizer's notification message (WM_APP). The window
// system creates it while building MainWindow; the dictation engine listens
// on it.
#pragma once

#include <windows.h>

// The control's window, or null while it does not exist.
HWND speechRecoWindow();

// Called for every message the control's window receives; returns true when
// it handled the message and set *result. Null drops them to DefWindowProc.
using SpeechRecoMessageHandler = bool (*)(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT* result);
void setSpeechRecoMessageHandler(SpeechRecoMessageHandler handler);
