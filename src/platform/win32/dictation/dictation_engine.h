// DictationEngine over SAPI, given the maker of SAPI objects (tests stand
// fakes in for the recognizer and its categories) and 语音识别1's window,
// on which the recognizer's events arrive.
#pragma once

#include <windows.h>

#include "base/dictation_engine.h"
#include "platform/win32/recognition_window.h"
#include "platform/win32/sapi/tokens.h"

class SapiDictationSession;

class SapiDictationEngine final : public DictationEngine, private RecognitionMessageHandler {
 public:
  SapiDictationEngine(SapiObjectFactory create, RecognitionWindow& window)
      : create_(create), window_(window) {}
  SapiDictationEngine(const SapiDictationEngine&) = delete;
  SapiDictationEngine& operator=(const SapiDictationEngine&) = delete;

  DictationSession* start(int language, int engineKind, RecognitionSink& sink) override;

 private:
  friend class SapiDictationSession;

  bool onRecognitionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  SapiObjectFactory create_;
  RecognitionWindow& window_;
  // The session whose context receives WM_APP; one at a time, as the control
  // has one window.
  SapiDictationSession* active_ = nullptr;
};
