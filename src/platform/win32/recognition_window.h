// The window of 语音识别1 on Windows: a hidden child of MainWindow that only
// receives the recognizer's notification message (WM_APP). The window
// system creates it while building MainWindow; the dictation engine listens
// on it.
#pragma once

#include <windows.h>

// Is given every message the control's window receives; answers true when it
// handled the message and set *result.
class RecognitionMessageHandler {
 public:
  virtual ~RecognitionMessageHandler() = default;
  virtual bool onRecognitionMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result) = 0;
};

class RecognitionWindow {
 public:
  virtual ~RecognitionWindow() = default;
  // The control's window, or null while it does not exist.
  virtual HWND handle() const = 0;
  // Null drops the messages to DefWindowProc.
  virtual void setMessageHandler(RecognitionMessageHandler* handler) = 0;
};

// The control's window itself: `procedure` is the window procedure of its
// class, and the window is created with this object as its creation
// parameter.
class Win32RecognitionWindow final : public RecognitionWindow {
 public:
  Win32RecognitionWindow() = default;
  Win32RecognitionWindow(const Win32RecognitionWindow&) = delete;
  Win32RecognitionWindow& operator=(const Win32RecognitionWindow&) = delete;

  HWND handle() const override { return handle_; }
  void setMessageHandler(RecognitionMessageHandler* handler) override { handler_ = handler; }

  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND handle_ = nullptr;
  RecognitionMessageHandler* handler_ = nullptr;
};
