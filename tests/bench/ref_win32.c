/* Reference Win32 programs for ./bench, the floor Qiduo is measured against.
 *   ref_win32 empty    an empty, fixed-size 532x250 window
 *   ref_win32 dialog   the same window with one button (where Qiduo has 确定)
 *                      that opens a modal MessageBoxW */
#include <windows.h>

#define BUTTON_ID 1

static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == BUTTON_ID && HIWORD(wparam) == BN_CLICKED)
        MessageBoxW(hwnd, L"\u6211\u7684\u540d\u5b57\u662f\u5947\u6735", L"\u63d0\u793a", MB_OK);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)previous;
  const int with_dialog = lstrcmpW(command_line, L"dialog") == 0;
  WNDCLASSW cls = {0};
  cls.lpfnWndProc = window_proc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  cls.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  cls.lpszClassName = L"QiduoBenchReference";
  RegisterClassW(&cls);
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const int width = 532, height = 250; /* outer size, as Qiduo's window */
  HWND window = CreateWindowExW(
      0, cls.lpszClassName, L"reference", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, NULL, NULL, instance, NULL);
  if (with_dialog)
    CreateWindowExW(0, L"BUTTON", L"\u786e\u5b9a", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 208, 104,
                    104, 48, window, (HMENU)(INT_PTR)BUTTON_ID, instance, NULL);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
