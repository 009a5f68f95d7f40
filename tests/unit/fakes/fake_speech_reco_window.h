// Test-only stand-in for 语音识别1's window on Windows: the unit tests have no
// window system, so the dictation engine sees whatever window a test sets,
// and the message handler it installs is kept here for the test to call.
#pragma once

#include "platform/win32/recognition_window.h"

namespace fakes {

class FakeRecognitionWindow final : public RecognitionWindow {
 public:
  HWND handle() const override { return window; }
  void setMessageHandler(RecognitionMessageHandler* newHandler) override;

  HWND window = nullptr;
  RecognitionMessageHandler* handler = nullptr;
};

}  // namespace fakes
