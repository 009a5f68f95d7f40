#include "platform/win32/window_controls.h"

#include <string>
#include <utility>

#include "platform/win32/accessible_names.h"
#include "platform/win32/edit_box.h"
#include "platform/win32/wide_text.h"

namespace {

// Child window ids, in the description's order.
constexpr int kFirstChildId = 100;

}  // namespace

using LoadedWindow = Win32WindowSystem::LoadedWindow;

bool createWindowControls(LoadedWindow& window, Win32RecognitionWindow& recognitionWindow) {
  const WindowDescription& description = *window.description;
  HWND above = HWND_TOP;
  for (std::size_t i = 0; i < description.controlCount; ++i) {
    const ControlDescription& control = description.controls[i];
    const wchar_t* className = L"BUTTON";
    void* creationParameter = nullptr;
    DWORD style = WS_CHILD;
    DWORD extendedStyle = 0;
    switch (control.kind) {
      case ControlKind::kEditBox:
        className = L"EDIT";
        style |= ES_LEFT | ES_AUTOHSCROLL;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kPushButton:
        style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
        break;
      case ControlKind::kSpeechRecognition:
        // Only receives the recognizer's notices: never shown, never
        // disabled, never a tab stop.
        className = kSpeechRecognitionClass;
        creationParameter = &recognitionWindow;
        style |= WS_CLIPSIBLINGS;
        break;
    }
    if (control.kind != ControlKind::kSpeechRecognition) {
      if (control.tabStop) style |= WS_TABSTOP;
      if (!control.enabled) style |= WS_DISABLED;
    }
    const std::wstring text = wideFromGbk(control.text);
    const Rect place = scaledRect(control.place, window.dpi);
    HWND hwnd = CreateWindowExW(
        extendedStyle, className, text.c_str(), style, place.left, place.top, place.width,
        place.height, window.handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + static_cast<int>(i))),
        GetModuleHandleW(nullptr), creationParameter);
    if (hwnd == nullptr) return false;
    window.controls.push_back(hwnd);

    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.font.handle()), FALSE);
    if (control.accessibleName != nullptr) {
      // Failure leaves the system's default name; nothing else depends on it.
      setAccessibleName(hwnd, wideFromGbk(control.accessibleName).c_str());
    }
    if (control.kind == ControlKind::kEditBox) {
      SendMessageW(hwnd, EM_LIMITTEXT, 0, 0);
      makeOneLineEditBox(hwnd);
    }
    // Stacking follows the stored order, the first on top.
    SetWindowPos(hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = hwnd;
  }
  for (std::size_t i = 0; i < description.controlCount; ++i) {
    const ControlDescription& control = description.controls[i];
    if (control.visible && control.kind != ControlKind::kSpeechRecognition) {
      ShowWindow(window.controls[i], SW_SHOWNA);
    }
  }
  return true;
}

// The edit box works out its one text line from the font when its frame is
// recalculated, so the font goes first; the old font is deleted only once no
// control holds it.
void scaleWindowControls(LoadedWindow& window, int dpi) {
  GuiFont font(dpi);
  const WindowDescription& description = *window.description;
  for (std::size_t i = 0; i < window.controls.size() && i < description.controlCount; ++i) {
    const Rect place = scaledRect(description.controls[i].place, dpi);
    SendMessageW(window.controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
    SetWindowPos(window.controls[i], nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  window.dpi = dpi;
  window.font = std::move(font);
  InvalidateRect(window.handle, nullptr, TRUE);
}
