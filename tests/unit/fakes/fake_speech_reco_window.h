// Test-only stand-in for 语音识别1's window on Windows: the unit tests have no
// window system, so the dictation engine sees whatever window a test sets and
// its message handler is kept here for the test to call.
#pragma once

#include "platform/win32/speech_reco_window.h"

namespace fakes {

void setSpeechRecoWindow(HWND window);
SpeechRecoMessageHandler speechRecoMessageHandler();

}  // namespace fakes
