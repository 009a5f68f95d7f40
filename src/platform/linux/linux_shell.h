// The browser launch and the clock on Linux.
#pragma once

#include "base/local_time.h"
#include "base/platform_services.h"

// Hands the URL to GIO's default handler for its scheme: the user's browser.
class GioWebBrowser final : public WebBrowser {
 public:
  void openWebSite(TextValue url) override;
};

class LocalClock final : public Clock {
 public:
  LocalTime now() override;
};
