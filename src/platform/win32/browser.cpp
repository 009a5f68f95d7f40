#include "platform/win32/browser.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "platform/win32/wide_text.h"

void Win32Browser::openWebSite(TextValue url) {
  const std::wstring wideUrl = wideFromGbk(url);
  // An Internet Explorer window, if any, only owns what the shell may show;
  // the user's default browser opens the URL. The result is not examined.
  HWND owner = FindWindowExW(nullptr, nullptr, nullptr, L"Microsoft Internet Explorer");
  ShellExecuteW(owner, L"open", wideUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
