// Web sites on Windows: handed to the shell, which opens the user's default
// browser.
#pragma once

#include "base/platform_services.h"

class Win32Browser : public WebBrowser {
 public:
  void openWebSite(TextValue url) override;
};
