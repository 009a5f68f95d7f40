// The program's two message boxes on GTK: the "信息：" notice and the "错误"
// box of the fatal error path.
#pragma once

#include "base/platform_services.h"
#include "base/text_value.h"

class GtkWindowSystem;
namespace espeak_speech {
class EspeakSynthesizer;
}

// Every notice warms speech up for the reply that follows it: the
// synthesizer must outlive the notices' timers (the backend's does).
class GtkNoticePresenter final : public NoticePresenter {
 public:
  GtkNoticePresenter(GtkWindowSystem& windows, espeak_speech::EspeakSynthesizer& speech)
      : windows_(windows), speech_(speech) {}
  void showNotice(TextValue text) override;

 private:
  GtkWindowSystem& windows_;
  espeak_speech::EspeakSynthesizer& speech_;
};

// The fatal error presenter: a modal error box once a display is open,
// stderr before that.
void presentFatalErrorInGtk(TextValue text, TextValue caption);
