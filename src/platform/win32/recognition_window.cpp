/*
 * Routes each message of the control's window to the handler of the Win32RecognitionWindow given
 * as its creation parameter. WM_NCCREATE stores that object in GWLP_USERDATA and records the
 * handle; WM_NCDESTROY unlinks both.
 */
#include "platform/win32/recognition_window.h"

LRESULT CALLBACK Win32RecognitionWindow::procedure(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<Win32RecognitionWindow*>(
        reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    if (created != nullptr) created->handle_ = hwnd;
  }
  auto* window = reinterpret_cast<Win32RecognitionWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  LRESULT result = 0;
  const bool handled = window != nullptr && window->handler_ != nullptr &&
                       window->handler_->onRecognitionMessage(message, wParam, lParam, &result);
  // Unlinked only after the handler has seen WM_NCDESTROY. handle_ is cleared only while it still
  // names this window, so a newer window's handle survives.
  if (message == WM_NCDESTROY && window != nullptr) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (window->handle_ == hwnd) window->handle_ = nullptr;
  }
  // It never takes the focus, not even from a click.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return handled ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}
