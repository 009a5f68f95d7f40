#include "platform/win32/win32_services.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "base/gbk_literals.h"
#include "platform/win32/wide_text.h"

void Win32Notices::showNotice(TextValue text) {
  const std::wstring wideText = wideFromGbk(text);
  const std::wstring caption = wideFromGbk(gbk::kNoticeCaption);
  // Task-modal with no owner: every window of the thread is disabled while
  // the box is up. Only OK exists, so the answer tells nothing.
  MessageBoxW(nullptr, wideText.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL);
}

void Win32Browser::openWebSite(TextValue url) {
  const std::wstring wideUrl = wideFromGbk(url);
  // An Internet Explorer window, if any, only owns what the shell may show;
  // the user's default browser opens the URL. The result is not examined.
  HWND owner = FindWindowExW(nullptr, nullptr, nullptr, L"Microsoft Internet Explorer");
  ShellExecuteW(owner, L"open", wideUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LocalTime Win32Clock::now() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  return LocalTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

void presentFatalErrorBox(TextValue text, TextValue caption) {
  const std::wstring wideText = wideFromGbk(text);
  const std::wstring wideCaption = wideFromGbk(caption);
  MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
}
