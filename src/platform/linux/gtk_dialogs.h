// The program's two message boxes on GTK: the "信息：" notice and the "错误"
// box of the fatal error path.
#pragma once

#include "base/platform_services.h"
#include "base/text_value.h"

class GtkWindowSystem;

class GtkNoticePresenter final : public NoticePresenter {
 public:
  explicit GtkNoticePresenter(GtkWindowSystem& windows) : windows_(windows) {}
  void showNotice(TextValue text) override;

 private:
  GtkWindowSystem& windows_;
};

// The fatal error presenter: a modal error box once the display is open,
// stderr before that.
void presentFatalErrorInGtk(TextValue text, TextValue caption);
