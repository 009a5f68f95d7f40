// Drives the real qiduo.exe through the Win32 API and reads its real state:
// window and control geometry and styles, focus, typed text, the keys of the
// window, notices, the browser launch and the fatal start-up box.
//
//   qiduo_ui_test.exe QIDUO_EXE FAULT_INJECTION_EXE [--screenshot FILE.bmp]
//
// Paths may be Unix paths (under Wine they are reached through Z:). URLs the
// browser was asked to open are read from the file named by BROWSER_LOG.
// Prints "N passed, N failed"; exits 1 when anything failed. Output is ASCII:
// Wine's console uses the ANSI code page.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- harness

int gPassed = 0;
int gFailed = 0;
std::string gCase;

std::string ascii(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

bool check(bool ok, const std::string& what) {
  if (ok) {
    ++gPassed;
  } else {
    ++gFailed;
    std::printf("FAIL [%s] %s\n", gCase.c_str(), what.c_str());
    std::fflush(stdout);
  }
  return ok;
}

bool checkText(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
  return check(actual == expected,
               what + ": got \"" + ascii(actual) + "\", want \"" + ascii(expected) + "\"");
}

bool checkEqual(long long actual, long long expected, const std::string& what) {
  return check(actual == expected,
               what + ": got " + std::to_string(actual) + ", want " + std::to_string(expected));
}

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
}

// Under Wine a Unix path is reached through the Z: drive.
std::wstring windowsPath(const char* path) {
  std::wstring wide;
  for (const char* p = path; *p != '\0'; ++p) wide += static_cast<wchar_t>(*p == '/' ? '\\' : *p);
  if (path[0] == '/') wide = L"Z:" + wide;
  return wide;
}

std::wstring windowText(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return buffer;
}

// WM_GETTEXT, which reaches another process's control; GetWindowTextW would
// only give the text the control was created with.
std::wstring controlText(HWND hwnd) {
  wchar_t buffer[1024] = {};
  SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::wstring className(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetClassNameW(hwnd, buffer, 256);
  return buffer;
}

// ---------------------------------------------------------------- input

void sendKey(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// A key, with the modifiers held around it.
void pressKey(WORD vk, std::vector<WORD> modifiers = {}) {
  for (WORD modifier : modifiers) sendKey(modifier, true);
  sendKey(vk, true);
  sendKey(vk, false);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) sendKey(*it, false);
  Sleep(50);
}

// ASCII through its virtual key (with Shift where needed), anything else as
// a Unicode character, the way an input method delivers it.
void typeText(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT scan = c < 0x80 ? VkKeyScanW(c) : -1;
    if (scan != -1) {
      const WORD vk = LOBYTE(scan);
      if ((HIBYTE(scan) & 1) != 0) {
        pressKey(vk, {VK_SHIFT});
      } else {
        pressKey(vk);
      }
      continue;
    }
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
    Sleep(30);
  }
}

// ---------------------------------------------------------------- the program

struct FoundWindow {
  DWORD pid;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK findWindowOfProcess(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<FoundWindow*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == search->pid && IsWindowVisible(hwnd) && className(hwnd) == search->className) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND visibleWindowOf(DWORD pid, const wchar_t* windowClass) {
  FoundWindow search{pid, windowClass, nullptr};
  EnumWindows(findWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One run of a program under test; terminated if still running at the end.
class Program {
 public:
  explicit Program(const std::wstring& path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
      process_ = PROCESS_INFORMATION{};
      return;
    }
    WaitForInputIdle(process_.hProcess, 5000);
  }
  ~Program() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  DWORD pid() const { return process_.dwProcessId; }

  HWND waitForWindow(const wchar_t* windowClass, DWORD timeoutMs = 10000) const {
    HWND found = nullptr;
    waitUntil([&] { return (found = visibleWindowOf(pid(), windowClass)) != nullptr; }, timeoutMs);
    return found;
  }
  bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit code once it has ended within the timeout, else nothing.
  bool waitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, exitCode) != 0;
  }

 private:
  PROCESS_INFORMATION process_{};
};

// MainWindow and its controls, found by class and text.
struct MainWindow {
  HWND window = nullptr;
  HWND edit = nullptr;
  HWND okButton = nullptr;           // 确定
  HWND recognitionButton = nullptr;  // 语音识别
  HWND recognition = nullptr;        // the hidden recognition control
};

MainWindow findMainWindow(const Program& program) {
  MainWindow main;
  main.window = program.waitForWindow(L"QiduoWindow");
  if (main.window == nullptr) return main;
  for (HWND child = GetWindow(main.window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = className(child);
    if (lstrcmpiW(kind.c_str(), L"Edit") == 0) main.edit = child;
    if (lstrcmpiW(kind.c_str(), L"Button") == 0 && windowText(child) == L"确定")
      main.okButton = child;
    if (lstrcmpiW(kind.c_str(), L"Button") == 0 && windowText(child) == L"语音识别") {
      main.recognitionButton = child;
    }
    if (kind == L"QiduoSpeechReco") main.recognition = child;
  }
  return main;
}

HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool waitForFocus(HWND window, HWND expected) {
  return waitUntil([&] { return focusOf(window) == expected; }, 3000);
}

const char* nameOf(const MainWindow& main, HWND hwnd) {
  if (hwnd == nullptr) return "nothing";
  if (hwnd == main.window) return "MainWindow";
  if (hwnd == main.edit) return "edit box";
  if (hwnd == main.okButton) return "OK button";
  if (hwnd == main.recognitionButton) return "recognition button";
  if (hwnd == main.recognition) return "recognition control";
  return "another window";
}

bool checkFocus(const MainWindow& main, HWND expected, const std::string& what) {
  const bool ok = waitForFocus(main.window, expected);
  return check(ok, what + ": focus on " + nameOf(main, focusOf(main.window)) + ", want " +
                       nameOf(main, expected));
}

RECT clientRectOf(HWND control, HWND parent) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void foreground(HWND window) {
  SetForegroundWindow(window);
  waitUntil([&] { return GetForegroundWindow() == window; }, 2000);
}

// The notice or error box of a process, with its text.
struct MessageBoxState {
  HWND box = nullptr;
  std::wstring caption;
  std::wstring text;
};

MessageBoxState waitForMessageBox(const Program& program, DWORD timeoutMs = 5000) {
  MessageBoxState state;
  state.box = program.waitForWindow(L"#32770", timeoutMs);
  if (state.box != nullptr) {
    state.caption = windowText(state.box);
    wchar_t text[1024] = {};
    GetDlgItemTextW(state.box, 0xFFFF, text, 1024);
    state.text = text;
  }
  return state;
}

// ---------------------------------------------------------------- cases

std::wstring gQiduo;
std::wstring gFaultInjection;
const char* gScreenshot = nullptr;

void saveScreenshot(const char* path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;
  fileHeader.bfOffBits = sizeof fileHeader + sizeof info.bmiHeader;
  fileHeader.bfSize = fileHeader.bfOffBits + stride * static_cast<DWORD>(height);
  if (FILE* out = std::fopen(path, "wb")) {
    std::fwrite(&fileHeader, sizeof fileHeader, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, stride, static_cast<std::size_t>(height), out);
    std::fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// The group icon DEFAULT_ICON of the program file, with the sizes drawn for
// it (the width byte 0 stands for 256).
void iconResource() {
  gCase = "icon resource";
  HMODULE module = LoadLibraryExW(gQiduo.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!check(module != nullptr, "qiduo.exe loads as a resource file")) return;
  HRSRC group = FindResourceW(module, L"DEFAULT_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (check(group != nullptr, "group icon DEFAULT_ICON exists")) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    const int count = bytes[4] | (bytes[5] << 8);
    std::string sizes;
    for (int i = 0; i < count; ++i) {
      const int width = bytes[6 + 14 * i];
      sizes += std::to_string(width == 0 ? 256 : width) + " ";
    }
    checkText(std::wstring(sizes.begin(), sizes.end()), L"16 32 48 256 ", "icon sizes");
  }
  for (int size : {16, 32}) {
    HICON icon = static_cast<HICON>(LoadImageW(module, L"DEFAULT_ICON", IMAGE_ICON, size, size, 0));
    check(icon != nullptr, "DEFAULT_ICON loads at " + std::to_string(size));
    if (icon != nullptr) DestroyIcon(icon);
  }
  FreeLibrary(module);
}

void windowAndControls() {
  gCase = "window and controls";
  Program program(gQiduo);
  if (!check(program.started(), "qiduo.exe starts")) return;
  const MainWindow main = findMainWindow(program);
  if (!check(main.window != nullptr, "MainWindow is shown")) return;

  checkEqual(GetSystemMetrics(SM_CXSCREEN), 1024, "screen width");
  checkEqual(GetSystemMetrics(SM_CYSCREEN), 768, "screen height");
  RECT outer{};
  GetWindowRect(main.window, &outer);
  checkEqual(outer.left, 246, "window left");
  checkEqual(outer.top, 259, "window top");
  checkEqual(outer.right - outer.left, 532, "window width");
  checkEqual(outer.bottom - outer.top, 250, "window height");
  checkEqual(GetWindowTextLengthW(main.window), 0, "title length");
  checkEqual(GetWindow(main.window, GW_OWNER) != nullptr, 0, "window has an owner");

  const LONG_PTR style = GetWindowLongPtrW(main.window, GWL_STYLE);
  const LONG_PTR wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  check((style & wanted) == wanted,
        "window style has caption, system menu, minimise, clip children");
  check((style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) == 0, "window has no sizing frame, no maximise");
  // Windows adds WS_EX_WINDOWEDGE to every captioned window by itself.
  const LONG_PTR exStyle = GetWindowLongPtrW(main.window, GWL_EXSTYLE);
  check((exStyle & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE)) == 0,
        "window has no extended style: " + std::to_string(exStyle));
  // The class brush is not readable from another process under Wine; the
  // painted background is.
  foreground(main.window);
  Sleep(200);
  const POINT blank[] = {{8, 8}, {60, 180}, {480, 20}};
  HDC screenDc = GetDC(nullptr);
  for (POINT point : blank) {
    ClientToScreen(main.window, &point);
    check(GetPixel(screenDc, point.x, point.y) == GetSysColor(COLOR_BTNFACE),
          "background is COLOR_BTNFACE at " + std::to_string(point.x) + "," +
              std::to_string(point.y));
  }
  ReleaseDC(nullptr, screenDc);

  if (!check(main.edit && main.okButton && main.recognitionButton && main.recognition,
             "all four controls exist")) {
    return;
  }

  struct Control {
    const char* name;
    HWND hwnd;
    RECT place;  // left, top, right, bottom in client coordinates
    bool visible;
    bool tabStop;
  };
  const Control controls[] = {
      {"edit box", main.edit, {120, 16, 360, 56}, true, true},
      {"OK button", main.okButton, {208, 104, 312, 152}, true, true},
      {"recognition button", main.recognitionButton, {336, 88, 392, 120}, true, true},
      {"recognition control", main.recognition, {416, 96, 464, 136}, false, false},
  };
  const HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Control& control : controls) {
    const std::string name = control.name;
    const RECT rect = clientRectOf(control.hwnd, main.window);
    check(EqualRect(&rect, &control.place) != 0, name + " place " + std::to_string(rect.left) +
                                                     "," + std::to_string(rect.top) + " " +
                                                     std::to_string(rect.right - rect.left) + "x" +
                                                     std::to_string(rect.bottom - rect.top));
    checkEqual(IsWindowVisible(control.hwnd) != 0, control.visible, name + " visible");
    checkEqual(IsWindowEnabled(control.hwnd) != 0, 1, name + " enabled");
    const LONG_PTR controlStyle = GetWindowLongPtrW(control.hwnd, GWL_STYLE);
    checkEqual((controlStyle & WS_TABSTOP) != 0, control.tabStop, name + " tab stop");
  }

  // The stacking order is the stored one, the first on top.
  const HWND stacking[] = {main.recognitionButton, main.recognition, main.okButton, main.edit};
  HWND child = GetWindow(main.window, GW_CHILD);
  for (HWND expected : stacking) {
    check(child == expected, std::string("stacking: ") + nameOf(main, child) + " where " +
                                 nameOf(main, expected) + " belongs");
    child = child != nullptr ? GetWindow(child, GW_HWNDNEXT) : nullptr;
  }

  const LONG_PTR editStyle = GetWindowLongPtrW(main.edit, GWL_STYLE);
  check((editStyle & ES_AUTOHSCROLL) != 0, "edit box scrolls sideways");
  check((editStyle & (ES_MULTILINE | ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE |
                      ES_CENTER | ES_RIGHT | WS_HSCROLL | WS_VSCROLL)) == 0,
        "edit box is a plain left-aligned single line");
  check((GetWindowLongPtrW(main.edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0,
        "edit box has a sunken edge");
  check(SendMessageW(main.edit, EM_GETLIMITTEXT, 0, 0) >= 0x7FFFFFFE,
        "edit box has the system's maximum length");

  // Its client area is one line of the font, centred in the 40-pixel box.
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, guiFont);
  SIZE w{};
  GetTextExtentPoint32W(dc, L"W", 1, &w);
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  RECT editClient{};
  GetClientRect(main.edit, &editClient);
  checkEqual(editClient.bottom, w.cy, "edit box client height is one line");
  POINT origin{0, 0};
  MapWindowPoints(main.edit, main.window, &origin, 1);
  const long above = origin.y - 16;
  const long below = 56 - (origin.y + editClient.bottom);
  check(above - below >= -1 && above - below <= 1, "edit line centred: " + std::to_string(above) +
                                                       " above, " + std::to_string(below) +
                                                       " below");

  for (HWND button : {main.okButton, main.recognitionButton}) {
    const LONG_PTR buttonStyle = GetWindowLongPtrW(button, GWL_STYLE);
    const std::string name = nameOf(main, button);
    checkEqual(buttonStyle & BS_TYPEMASK, BS_PUSHBUTTON, name + " is a plain push button");
    check((buttonStyle & (BS_CENTER | BS_VCENTER | BS_MULTILINE)) ==
              (BS_CENTER | BS_VCENTER | BS_MULTILINE),
          name + " caption centred and wrapping");
  }
  const LONG_PTR recognitionStyle = GetWindowLongPtrW(main.recognition, GWL_STYLE);
  check((recognitionStyle & (WS_CHILD | WS_CLIPSIBLINGS)) == (WS_CHILD | WS_CLIPSIBLINGS),
        "recognition control is a clipped child");
  checkEqual(static_cast<long long>(GetClassLongPtrW(main.recognition, GCL_STYLE)),
             CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, "recognition control class style");

  if (gScreenshot != nullptr) {
    foreground(main.window);
    typeText(L"\u4f60\u597d Qiduo");
    Sleep(300);
    saveScreenshot(gScreenshot);
  }
}

void typingAndFocus() {
  gCase = "typing and focus";
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  if (!check(main.window && main.edit, "MainWindow is shown")) return;
  foreground(main.window);
  checkFocus(main, main.edit, "first focus");
  checkEqual(SendMessageW(main.edit, EM_GETSEL, 0, 0), 0, "caret at 0, nothing selected");

  // Typed without a click, mixing Chinese (as an input method sends it) and
  // ASCII keys with and without Shift.
  const std::wstring typed = L"\u73b0\u5728Ab 12\u51e0\u70b9\u4e86";  // 现在Ab 12几点了
  typeText(typed);
  waitUntil([&] { return controlText(main.edit) == typed; });
  checkText(controlText(main.edit), typed, "typed text");

  struct Step {
    bool backwards;
    HWND expected;
  };
  const Step steps[] = {
      {false, main.okButton},         {false, main.recognitionButton}, {false, main.edit},
      {true, main.recognitionButton}, {true, main.okButton},           {true, main.edit},
  };
  for (const Step& step : steps) {
    if (step.backwards) {
      pressKey(VK_TAB, {VK_SHIFT});
    } else {
      pressKey(VK_TAB);
    }
    checkFocus(main, step.expected, step.backwards ? "Shift+Tab" : "Tab");
  }
  checkText(controlText(main.edit), typed, "Tab typed nothing into the box");

  // Ctrl+Tab is another key: the window does not move the focus for it.
  pressKey(VK_TAB, {VK_CONTROL});
  Sleep(200);
  checkFocus(main, main.edit, "Ctrl+Tab leaves the focus");

  // The focus comes back to where it was after the window was deactivated.
  pressKey(VK_TAB);
  pressKey(VK_TAB);
  checkFocus(main, main.recognitionButton, "before deactivation");
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  foreground(other);
  check(GetForegroundWindow() == other, "another window took the foreground");
  DestroyWindow(other);
  foreground(main.window);
  checkFocus(main, main.recognitionButton, "focus remembered across deactivation");

  // A long text scrolls sideways; the box neither grows nor wraps.
  pressKey(VK_TAB);
  checkFocus(main, main.edit, "back in the edit box");
  pressKey(VK_END);
  const std::wstring more = L" the quick brown fox jumps over the lazy dog 0123456789";
  typeText(more);
  waitUntil([&] { return controlText(main.edit) == typed + more; });
  checkText(controlText(main.edit), typed + more, "long text kept whole");
  const RECT rect = clientRectOf(main.edit, main.window);
  const RECT place{120, 16, 360, 56};
  check(EqualRect(&rect, &place) != 0, "edit box did not grow");
  check(SendMessageW(main.edit, EM_GETFIRSTVISIBLELINE, 0, 0) > 0, "text scrolled sideways");
}

// Enter is nothing of the window's own: no box, no close, the focus stays.
void enterDoesNothing() {
  gCase = "Enter";
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  if (!check(main.window && main.edit, "MainWindow is shown")) return;
  foreground(main.window);
  checkFocus(main, main.edit, "first focus");
  const std::wstring phrase = L"\u4f60\u7684\u540d\u5b57\u662f";  // 你的名字是
  typeText(phrase);
  waitUntil([&] { return controlText(main.edit) == phrase; });
  const HWND where[] = {main.edit, main.okButton, main.recognitionButton};
  for (HWND focus : where) {
    SetForegroundWindow(main.window);
    checkFocus(main, focus, "focus before Enter");
    pressKey(VK_RETURN);
    Sleep(400);
    check(visibleWindowOf(program.pid(), L"#32770") == nullptr,
          std::string("Enter on the ") + nameOf(main, focus) + " shows no box");
    check(program.running() && IsWindow(main.window), "window still open after Enter");
    checkFocus(main, focus, "Enter does not move the focus");
    pressKey(VK_TAB);
  }
  checkText(controlText(main.edit), phrase, "Enter typed nothing into the box");
}

// Every close request ends the program with exit code 0; Shift+Esc is not
// one of them.
void closeRequests() {
  struct Case {
    const char* name;
    int tabs;  // from the edit box: 0 edit box, 1 OK button, 2 recognition button
    std::function<void(HWND)> request;
    bool closes;
  };
  const Case cases[] = {
      {"Esc in the edit box", 0, [](HWND) { pressKey(VK_ESCAPE); }, true},
      {"Esc on the OK button", 1, [](HWND) { pressKey(VK_ESCAPE); }, true},
      {"Esc on the recognition button", 2, [](HWND) { pressKey(VK_ESCAPE); }, true},
      {"Shift+Esc", 0, [](HWND) { pressKey(VK_ESCAPE, {VK_SHIFT}); }, false},
      {"Ctrl+Esc", 1, [](HWND) { pressKey(VK_ESCAPE, {VK_CONTROL}); }, false},
      {"Alt+F4", 0, [](HWND) { pressKey(VK_F4, {VK_MENU}); }, true},
      {"Close in the system menu", 0,
       [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
  };
  for (const Case& c : cases) {
    gCase = std::string("close: ") + c.name;
    Program program(gQiduo);
    const MainWindow main = findMainWindow(program);
    if (!check(main.window != nullptr, "MainWindow is shown")) continue;
    foreground(main.window);
    checkFocus(main, main.edit, "first focus");
    for (int i = 0; i < c.tabs; ++i) pressKey(VK_TAB);
    c.request(main.window);
    DWORD exitCode = 0;
    if (c.closes) {
      if (check(program.waitForExit(5000, &exitCode), "program ended")) {
        checkEqual(exitCode, 0, "exit code");
      }
    } else {
      Sleep(500);
      check(program.running() && IsWindowVisible(main.window), "window still open");
      // It still closes normally afterwards.
      foreground(main.window);
      pressKey(VK_ESCAPE);
      if (check(program.waitForExit(5000, &exitCode), "Esc closes it afterwards")) {
        checkEqual(exitCode, 0, "exit code");
      }
    }
  }
}

void startUpFailure() {
  gCase = "start-up failure";
  Program program(gFaultInjection);
  if (!check(program.started(), "fault-injection program starts")) return;
  const MessageBoxState box = waitForMessageBox(program);
  if (check(box.box != nullptr, "error box shown")) {
    checkText(box.caption, L"\u9519\u8bef", "caption");  // 错误
    // 运行时出错!, an empty line, then 错误信息：载入启动窗口失败
    checkText(box.text,
              L"\u8fd0\u884c\u65f6\u51fa\u9519!\r\n\r\n\u9519\u8bef\u4fe1\u606f\uff1a"
              L"\u8f7d\u5165\u542f\u52a8\u7a97\u53e3\u5931\u8d25\r\n",
              "error text");
    check(GetDlgItem(box.box, 0x0440) != nullptr, "error box has an icon");
    check(GetWindow(box.box, GW_OWNER) == nullptr, "error box has no owner");
    check(visibleWindowOf(program.pid(), L"QiduoWindow") == nullptr, "no main window");
    PostMessageW(box.box, WM_COMMAND, IDOK, 0);
  }
  DWORD exitCode = 0;
  if (check(program.waitForExit(5000, &exitCode), "program ended after the box")) {
    checkEqual(exitCode, 0xFFFFFFFF, "exit code -1");
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg;
    for (const wchar_t* p = argv[i]; *p != 0; ++p) arg += static_cast<char>(*p);
    args.push_back(arg);
  }
  if (args.size() < 2) {
    std::printf("usage: qiduo_ui_test QIDUO_EXE FAULT_INJECTION_EXE [--screenshot FILE.bmp]\n");
    return 2;
  }
  gQiduo = windowsPath(args[0].c_str());
  gFaultInjection = windowsPath(args[1].c_str());
  std::string screenshot;
  if (args.size() >= 4 && args[2] == "--screenshot") {
    for (char c : args[3]) screenshot += c == '/' ? '\\' : c;
    if (args[3][0] == '/') screenshot = "Z:" + screenshot;
    gScreenshot = screenshot.c_str();
  }

  iconResource();
  windowAndControls();
  typingAndFocus();
  enterDoesNothing();
  closeRequests();
  startUpFailure();

  std::printf("%d passed, %d failed\n", gPassed, gFailed);
  return gFailed == 0 ? 0 : 1;
}
