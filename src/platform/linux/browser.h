// The browser launch on Linux.
#pragma once

#include "base/platform_services.h"

// Hands the URL to GIO's default handler for its scheme: the user's browser.
class GioWebBrowser final : public WebBrowser {
 public:
  void openWebSite(TextValue url) override;
};
