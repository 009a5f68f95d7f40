// Test fake: the real definitions belong to the Win32 window system, which
// the unit-test program does not link.
#include "fakes/fake_speech_reco_window.h"

namespace {

HWND gWindow = nullptr;
SpeechRecoMessageHandler gHandler = nullptr;

}  // namespace

HWND speechRecoWindow() { return gWindow; }
void setSpeechRecoMessageHandler(SpeechRecoMessageHandler handler) { gHandler = handler; }

namespace fakes {

void setSpeechRecoWindow(HWND window) { gWindow = window; }
SpeechRecoMessageHandler speechRecoMessageHandler() { return gHandler; }

}  // namespace fakes
