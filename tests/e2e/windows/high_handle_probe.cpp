// Whether this system's dialog manager still works for a dialog whose
// handle has bit 31 set, which every notice of a long session gets from
// answer 32,767 on (handle_aging.h). Not part of the test run: Wine 8 fails
// it, and qiduo cannot change that. Run it by hand to see whether a Wine
// has the fault:
//
//   tests/support/wine-run.sh build/windows/tests/e2e/windows/qiduo_high_handle_probe.exe
//
// For a dialog with a fresh handle and one past 7FFF it prints the handles,
// GetParent of the dialog's button, and whether IsDialogMessageW takes Enter
// on the focused default button (it must, and send IDOK). Exits 0 when both
// dialogs behave, 1 otherwise.
#include <windows.h>

#include <cstdio>

#include "handle_aging.h"

namespace {

bool okSent = false;

INT_PTR CALLBACK dialogProcedure(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) okSent = true;
  return message == WM_INITDIALOG;
}

// A dialog with one default push button, IDOK.
#pragma pack(push, 4)
struct alignas(4) Template {  // the items are read at DWORD boundaries
  DLGTEMPLATE dialog;
  WORD menu, windowClass, title;
  DLGITEMTEMPLATE button;
  WORD buttonClass[2], buttonText, creationData;
};
#pragma pack(pop)

bool dialogTakesEnter(const char* which) {
  Template layout{};
  layout.dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  layout.dialog.cdit = 1;
  layout.dialog.cx = 100;
  layout.dialog.cy = 50;
  layout.button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  layout.button.x = 10;
  layout.button.y = 10;
  layout.button.cx = 40;
  layout.button.cy = 14;
  layout.button.id = IDOK;
  layout.buttonClass[0] = 0xFFFF;
  layout.buttonClass[1] = 0x0080;  // BUTTON
  const HWND dialog = CreateDialogIndirectParamW(
      nullptr, reinterpret_cast<const DLGTEMPLATE*>(&layout), nullptr, dialogProcedure, 0);
  if (dialog == nullptr) {
    std::printf("%s: no dialog (error %lu)\n", which, GetLastError());
    return false;
  }
  const HWND button = GetDlgItem(dialog, IDOK);
  SetFocus(button);
  MSG enter{};
  enter.hwnd = button;
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  enter.lParam = 0x001C0001;
  okSent = false;
  const BOOL taken = IsDialogMessageW(dialog, &enter);
  const HWND parent = GetParent(button);
  std::printf(
      "%s: dialog %p, button %p, GetParent(button) %p, IsChild %d; IsDialogMessageW(Enter) %d, "
      "IDOK %s\n",
      which, static_cast<void*>(dialog), static_cast<void*>(button), static_cast<void*>(parent),
      IsChild(dialog, button), taken, okSent ? "sent" : "not sent");
  DestroyWindow(dialog);
  return taken && okSent && parent == dialog;
}

}  // namespace

int main() {
  const bool fresh = dialogTakesEnter("fresh handles");
  if (!driver::ageFreeHandleSlots(0x8000, 8)) {
    std::printf("FAIL: the free handle slots could not be aged\n");
    return 1;
  }
  const bool aged = dialogTakesEnter("handles past 7FFF");
  std::printf("%s\n", fresh && aged ? "the dialog manager works past 7FFF"
                                    : "FAIL: the dialog manager does not work for every handle");
  return fresh && aged ? 0 : 1;
}
