#include "conversation/notices.h"

#include "base/platform_services.h"

int showNotice(TextValue text) {
  NoticePresenter* notices = platformServices().notices;
  if (notices == nullptr) return 0;
  notices->showNotice(text);
  return 0;  // only OK exists, so the button number is always 0
}

void openWebSite(TextValue url) {
  WebBrowser* browser = platformServices().browser;
  if (browser != nullptr) browser->openWebSite(url);
}
