#include "platform/win32/notices.h"

#include <windows.h>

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

void presentFatalErrorBox(TextValue text, TextValue caption) {
  const std::wstring wideText = wideFromGbk(text);
  const std::wstring wideCaption = wideFromGbk(caption);
  MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
}
