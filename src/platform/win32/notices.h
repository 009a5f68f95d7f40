// Notices and the fatal error box on Windows: message boxes with GBK texts
// shown as UTF-16.
#pragma once

#include "base/platform_services.h"

class Win32Notices : public NoticePresenter {
 public:
  void showNotice(TextValue text) override;
};

// The "错误" box: no owner, stop icon, OK only.
void presentFatalErrorBox(TextValue text, TextValue caption);
