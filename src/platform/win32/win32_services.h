// The Windows side of the program's outward effects: the fatal error box,
// notices, the browser and the clock.
#pragma once

#include "base/local_time.h"
#include "base/platform_services.h"

class Win32Notices : public NoticePresenter {
 public:
  void showNotice(TextValue text) override;
};

class Win32Browser : public WebBrowser {
 public:
  void openWebSite(TextValue url) override;
};

class Win32Clock : public Clock {
 public:
  LocalTime now() override;
};

// The "错误" box: no owner, stop icon, OK only.
void presentFatalErrorBox(TextValue text, TextValue caption);
