// The platform behind the program: one small interface per thing the program
// needs. Each platform's start-up fills this in; unit tests put fakes here.
#pragma once

#include "base/text_value.h"

class WindowSystem;
class Clock;
class SpeechSynthesizer;
class DictationEngine;

class NoticePresenter {
 public:
  virtual ~NoticePresenter() = default;
  // Shows the text in the task-modal "信息：" box with a single OK button and
  // returns once the user has dismissed it, however that was done.
  virtual void showNotice(TextValue text) = 0;
};

// Shows the fatal error box (text and caption in GBK) and returns once the
// user has closed it.
using FatalErrorPresenter = void (*)(TextValue text, TextValue caption);

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // Hands the URL to the user's default browser; never waits for it and
  // reports nothing.
  virtual void openWebSite(TextValue url) = 0;
};

struct PlatformServices {
  WindowSystem* windows = nullptr;
  NoticePresenter* notices = nullptr;
  WebBrowser* browser = nullptr;
  Clock* clock = nullptr;
  SpeechSynthesizer* synthesizer = nullptr;
  DictationEngine* dictation = nullptr;
  // Null until the platform fills it in (and in unit tests): the box's text
  // then goes to stderr.
  FatalErrorPresenter fatalErrorPresenter = nullptr;
};

PlatformServices& platformServices();
