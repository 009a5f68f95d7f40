// Drives the real qiduo.exe through the Win32 API and reads its real state:
// window and control geometry and styles, focus, typed text, the keys of the
// window, notices, the browser launch and the fatal start-up box. One
// GoogleTest case a behaviour, each starting the programs it needs afresh,
// so that any one runs alone (--gtest_filter=QiduoUi.<Case>).
//
//   qiduo_ui_test.exe [GTEST_FLAGS] QIDUO_EXE FAULT_INJECTION_EXE [--screenshot FILE.bmp]
//
// Paths may be Unix paths (under Wine they are reached through Z:). URLs the
// browser was asked to open are read from the file named by BROWSER_LOG.
// Exits 1 when anything failed or no case was selected. Output is ASCII:
// Wine's console uses the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "driver_input.h"
#include "driver_program.h"
#include "driver_support.h"
#include "expected_texts.h"

namespace {

using driver::ascii;
using driver::clickOn;
using driver::clockReplyAt;
using driver::controlText;
using driver::findMainWindow;
using driver::focusOf;
using driver::foreground;
using driver::MainWindow;
using driver::pressKey;
using driver::Program;
using driver::secondsBetween;
using driver::typeText;
using driver::visibleWindowCount;
using driver::visibleWindowOf;
using driver::waitUntil;
using driver::windowsPath;
using driver::windowText;
using expected_texts::kOk;
using expected_texts::Phrase;

// ---------------------------------------------------------------- checks

// Texts compared whole, shown in ASCII when they differ.
testing::AssertionResult sameText(const std::wstring& actual, const std::wstring& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "got \"" << ascii(actual) << "\", want \"" << ascii(expected) << "\"";
}

// How long something took that a "does not happen" check elsewhere rules out:
// the waits of those checks are measured against these lines.
void timing(const std::string& what, ULONGLONG since) {
  std::printf("time: %s %s ms\n", what.c_str(), std::to_string(GetTickCount64() - since).c_str());
  std::fflush(stdout);
}

// How long the "does not happen" checks watch. A notice comes up 20-114 ms
// after the key, click or BM_CLICK that asks for it (10 runs under Wine); a
// site reaches the browser log 40-473 ms after its notice has closed.
constexpr DWORD kNoticeShowsWithinMs = 400;
constexpr DWORD kSiteOpensWithinMs = 1000;

// The whole text of a control however long (WM_GETTEXTLENGTH first).
std::wstring fullControlText(HWND hwnd) {
  const auto length = static_cast<std::size_t>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  const LRESULT copied =
      SendMessageW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

// ---------------------------------------------------------------- the program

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

// The focus reaches `expected` within the wait.
testing::AssertionResult focusComesTo(const MainWindow& main, HWND expected) {
  if (waitForFocus(main.window, expected)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "focus on " << nameOf(main, focusOf(main.window))
                                     << ", want " << nameOf(main, expected);
}

RECT clientRectOf(HWND control, HWND parent) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The notice or error box of a process, with its text.
// An OK button and no other.
bool hasOnlyOk(HWND box) {
  if (GetDlgItem(box, IDOK) == nullptr) return false;
  for (int other : {IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
    if (GetDlgItem(box, other) != nullptr) return false;
  }
  return true;
}

struct MessageBoxState {
  HWND box = nullptr;
  std::wstring caption;
  std::wstring text;
};

MessageBoxState waitForMessageBox(const Program& program, DWORD timeoutMs = 5000) {
  MessageBoxState state;
  state.box = program.waitForWindow(expected_texts::kNoticeClass, timeoutMs);
  if (state.box != nullptr) {
    state.caption = windowText(state.box);
    wchar_t text[1024] = {};
    GetDlgItemTextW(state.box, 0xFFFF, text, 1024);
    state.text = text;
  }
  return state;
}

// ---------------------------------------------------------------- browser log

std::wstring gBrowserLog;

std::string readBrowserLog() {
  std::string content;
  HANDLE file = CreateFileW(gBrowserLog.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got != 0)
    content.append(buffer, got);
  CloseHandle(file);
  return content;
}

// The lines added to the log since `before` was read.
std::vector<std::string> newBrowserLines(const std::string& before) {
  std::vector<std::string> lines;
  const std::string now = readBrowserLog();
  if (now.size() <= before.size()) return lines;
  std::string rest = now.substr(before.size());
  std::size_t start = 0;
  for (std::size_t end; (end = rest.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = rest.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // cmd.exe's echo
    lines.push_back(line);
  }
  return lines;
}

// ---------------------------------------------------------------- cases

// Set by main from the command line before any case runs.
std::wstring gQiduo;
std::wstring gFaultInjection;
std::string gScreenshot;  // empty: none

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
TEST(QiduoUi, IconResource) {
  HMODULE module = LoadLibraryExW(gQiduo.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "qiduo.exe loads as a resource file";
  HRSRC group = FindResourceW(module, L"DEFAULT_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  EXPECT_NE(group, nullptr) << "group icon DEFAULT_ICON exists";
  if (group != nullptr) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    const int count = bytes[4] | (bytes[5] << 8);
    std::string sizes;
    for (int i = 0; i < count; ++i) {
      const int width = bytes[6 + 14 * i];
      sizes += std::to_string(width == 0 ? 256 : width) + " ";
    }
    EXPECT_EQ(sizes, "16 32 48 256 ") << "icon sizes";
  }
  for (int size : {16, 32}) {
    HICON icon = static_cast<HICON>(LoadImageW(module, L"DEFAULT_ICON", IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << "DEFAULT_ICON loads at " << size;
    if (icon != nullptr) DestroyIcon(icon);
  }
  FreeLibrary(module);
}

TEST(QiduoUi, WindowAndControls) {
  Program program(gQiduo);
  ASSERT_TRUE(program.started()) << "qiduo.exe starts";
  const MainWindow main = findMainWindow(program);
  ASSERT_NE(main.window, nullptr) << "MainWindow is shown";

  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024) << "screen width";
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768) << "screen height";
  RECT outer{};
  GetWindowRect(main.window, &outer);
  EXPECT_EQ(outer.left, 246) << "window left";
  EXPECT_EQ(outer.top, 259) << "window top";
  EXPECT_EQ(outer.right - outer.left, 532) << "window width";
  EXPECT_EQ(outer.bottom - outer.top, 250) << "window height";
  EXPECT_EQ(GetWindowTextLengthW(main.window), 0) << "title length";
  EXPECT_EQ(GetWindow(main.window, GW_OWNER), nullptr) << "window has an owner";

  const LONG_PTR style = GetWindowLongPtrW(main.window, GWL_STYLE);
  const LONG_PTR wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  EXPECT_EQ(style & wanted, wanted)
      << "window style has caption, system menu, minimise, clip children";
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0)
      << "window has no sizing frame, no maximise";
  // Windows adds WS_EX_WINDOWEDGE to every captioned window by itself.
  const LONG_PTR exStyle = GetWindowLongPtrW(main.window, GWL_EXSTYLE);
  EXPECT_EQ(exStyle & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE), 0)
      << "window has no extended style: " << exStyle;
  // The class brush is not readable from another process under Wine; the
  // painted background is.
  foreground(main.window);
  const POINT blank[] = {{8, 8}, {60, 180}, {480, 20}};
  HDC screenDc = GetDC(nullptr);
  // Painted a moment after it comes to the front.
  const auto painted = [&](POINT point) {
    ClientToScreen(main.window, &point);
    return GetPixel(screenDc, point.x, point.y) == GetSysColor(COLOR_BTNFACE);
  };
  waitUntil([&] {
    for (POINT point : blank) {
      if (!painted(point)) return false;
    }
    return true;
  });
  for (POINT point : blank) {
    EXPECT_TRUE(painted(point)) << "background is COLOR_BTNFACE at " << point.x << "," << point.y
                                << " of the client area";
  }
  ReleaseDC(nullptr, screenDc);

  ASSERT_TRUE(main.edit && main.okButton && main.recognitionButton && main.recognition)
      << "all four controls exist";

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
    SCOPED_TRACE(control.name);
    const RECT rect = clientRectOf(control.hwnd, main.window);
    EXPECT_TRUE(EqualRect(&rect, &control.place) != 0)
        << "place " << rect.left << "," << rect.top << " " << rect.right - rect.left << "x"
        << rect.bottom - rect.top;
    EXPECT_EQ(IsWindowVisible(control.hwnd) != 0, control.visible) << "visible";
    EXPECT_NE(IsWindowEnabled(control.hwnd), 0) << "enabled";
    const LONG_PTR controlStyle = GetWindowLongPtrW(control.hwnd, GWL_STYLE);
    EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, control.tabStop) << "tab stop";
  }

  // The stacking order is the stored one, the first on top.
  const HWND stacking[] = {main.recognitionButton, main.recognition, main.okButton, main.edit};
  HWND child = GetWindow(main.window, GW_CHILD);
  for (HWND expected : stacking) {
    EXPECT_EQ(child, expected) << "stacking: " << nameOf(main, child) << " where "
                               << nameOf(main, expected) << " belongs";
    child = child != nullptr ? GetWindow(child, GW_HWNDNEXT) : nullptr;
  }

  const LONG_PTR editStyle = GetWindowLongPtrW(main.edit, GWL_STYLE);
  EXPECT_NE(editStyle & ES_AUTOHSCROLL, 0) << "edit box scrolls sideways";
  EXPECT_EQ(editStyle & (ES_MULTILINE | ES_READONLY | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE |
                         ES_CENTER | ES_RIGHT | WS_HSCROLL | WS_VSCROLL),
            0)
      << "edit box is a plain left-aligned single line";
  EXPECT_NE(GetWindowLongPtrW(main.edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0)
      << "edit box has a sunken edge";
  EXPECT_GE(SendMessageW(main.edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE)
      << "edit box has the system's maximum length";

  // Its client area is one line of the font, centred in the 40-pixel box.
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, guiFont);
  SIZE w{};
  GetTextExtentPoint32W(dc, L"W", 1, &w);
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  RECT editClient{};
  GetClientRect(main.edit, &editClient);
  EXPECT_EQ(editClient.bottom, w.cy) << "edit box client height is one line";
  POINT origin{0, 0};
  MapWindowPoints(main.edit, main.window, &origin, 1);
  const long above = origin.y - 16;
  const long below = 56 - (origin.y + editClient.bottom);
  EXPECT_TRUE(above - below >= -1 && above - below <= 1)
      << "edit line centred: " << above << " above, " << below << " below";

  for (HWND button : {main.okButton, main.recognitionButton}) {
    SCOPED_TRACE(nameOf(main, button));
    const LONG_PTR buttonStyle = GetWindowLongPtrW(button, GWL_STYLE);
    EXPECT_EQ(buttonStyle & BS_TYPEMASK, BS_PUSHBUTTON) << "a plain push button";
    EXPECT_EQ(buttonStyle & (BS_CENTER | BS_VCENTER | BS_MULTILINE),
              BS_CENTER | BS_VCENTER | BS_MULTILINE)
        << "caption centred and wrapping";
  }
  const LONG_PTR recognitionStyle = GetWindowLongPtrW(main.recognition, GWL_STYLE);
  EXPECT_EQ(recognitionStyle & (WS_CHILD | WS_CLIPSIBLINGS), WS_CHILD | WS_CLIPSIBLINGS)
      << "recognition control is a clipped child";
  EXPECT_EQ(static_cast<long long>(GetClassLongPtrW(main.recognition, GCL_STYLE)),
            CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW)
      << "recognition control class style";

  if (!gScreenshot.empty()) {
    foreground(main.window);
    typeText(L"\u4f60\u597d Qiduo");
    Sleep(300);
    saveScreenshot(gScreenshot.c_str());
  }
}

TEST(QiduoUi, TypingAndFocus) {
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_TRUE(main.window && main.edit) << "MainWindow is shown";
  foreground(main.window);
  EXPECT_TRUE(focusComesTo(main, main.edit)) << "first focus";
  EXPECT_EQ(SendMessageW(main.edit, EM_GETSEL, 0, 0), 0) << "caret at 0, nothing selected";

  // Typed without a click, mixing Chinese (as an input method sends it) and
  // ASCII keys with and without Shift.
  const std::wstring typed = L"\u73b0\u5728Ab 12\u51e0\u70b9\u4e86";  // 现在Ab 12几点了
  typeText(typed);
  waitUntil([&] { return controlText(main.edit) == typed; });
  EXPECT_TRUE(sameText(controlText(main.edit), typed)) << "typed text";

  struct Step {
    bool backwards;
    HWND expected;
  };
  const Step steps[] = {
      {false, main.okButton},         {false, main.recognitionButton}, {false, main.edit},
      {true, main.recognitionButton}, {true, main.okButton},           {true, main.edit},
  };
  for (const Step& step : steps) {
    const ULONGLONG sent = GetTickCount64();
    if (step.backwards) {
      pressKey(VK_TAB, {VK_SHIFT});
    } else {
      pressKey(VK_TAB);
    }
    const testing::AssertionResult moved = focusComesTo(main, step.expected);
    EXPECT_TRUE(moved) << (step.backwards ? "Shift+Tab" : "Tab");
    if (moved) timing("Tab moved the focus", sent);
  }
  EXPECT_TRUE(sameText(controlText(main.edit), typed)) << "Tab typed nothing into the box";

  // Ctrl+Tab is another key: the window does not move the focus for it.
  pressKey(VK_TAB, {VK_CONTROL});
  // Tab moves the focus 50-69 ms after it is sent, pressKey's 50 ms pause
  // included (10 runs under Wine); 250 ms in all rules it out.
  Sleep(200);
  EXPECT_TRUE(focusComesTo(main, main.edit)) << "Ctrl+Tab leaves the focus";

  // The focus comes back to where it was after the window was deactivated.
  pressKey(VK_TAB);
  pressKey(VK_TAB);
  EXPECT_TRUE(focusComesTo(main, main.recognitionButton)) << "before deactivation";
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  foreground(other);
  EXPECT_EQ(GetForegroundWindow(), other) << "another window took the foreground";
  DestroyWindow(other);
  foreground(main.window);
  EXPECT_TRUE(focusComesTo(main, main.recognitionButton)) << "focus remembered across deactivation";

  // A long text scrolls sideways; the box neither grows nor wraps.
  pressKey(VK_TAB);
  EXPECT_TRUE(focusComesTo(main, main.edit)) << "back in the edit box";
  pressKey(VK_END);
  const std::wstring more = L" the quick brown fox jumps over the lazy dog 0123456789";
  typeText(more);
  waitUntil([&] { return controlText(main.edit) == typed + more; });
  EXPECT_TRUE(sameText(controlText(main.edit), typed + more)) << "long text kept whole";
  const RECT rect = clientRectOf(main.edit, main.window);
  const RECT place{120, 16, 360, 56};
  EXPECT_TRUE(EqualRect(&rect, &place) != 0) << "edit box did not grow";
  EXPECT_GT(SendMessageW(main.edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "text scrolled sideways";
}

// The window can be minimised and restored; it comes back at its place with
// the focus where it was.
TEST(QiduoUi, MinimiseAndRestore) {
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_NE(main.window, nullptr) << "MainWindow is shown";
  foreground(main.window);
  pressKey(VK_TAB);
  EXPECT_TRUE(focusComesTo(main, main.okButton)) << "focus before minimising";
  ULONGLONG posted = GetTickCount64();
  PostMessageW(main.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const bool minimised = waitUntil([&] { return IsIconic(main.window) != 0; });
  EXPECT_TRUE(minimised) << "minimised";
  if (minimised) timing("SC_MINIMIZE took effect", posted);
  posted = GetTickCount64();
  PostMessageW(main.window, WM_SYSCOMMAND, SC_RESTORE, 0);
  const bool restored = waitUntil([&] { return IsIconic(main.window) == 0; });
  EXPECT_TRUE(restored) << "restored";
  if (restored) timing("SC_RESTORE took effect", posted);
  foreground(main.window);
  // Wine moves the restored window back in steps; wait for it to settle.
  RECT outer{};
  const auto atItsPlace = [&] {
    GetWindowRect(main.window, &outer);
    return outer.left == 246 && outer.top == 259 && outer.right - outer.left == 532 &&
           outer.bottom - outer.top == 250;
  };
  EXPECT_TRUE(waitUntil(atItsPlace)) << "back at 246,259 532x250";
  EXPECT_TRUE(focusComesTo(main, main.okButton)) << "focus after restoring";
  // Maximising is not offered and does nothing.
  PostMessageW(main.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // A posted SC_MAXIMIZE maximised an ordinary window in 10-35 ms (6 runs
  // under Wine), SC_MINIMIZE takes this one down in 20-21 ms (10 runs); 300 ms
  // rules it out.
  Sleep(300);
  GetWindowRect(main.window, &outer);
  EXPECT_TRUE(!IsZoomed(main.window) && outer.right - outer.left == 532) << "not maximised";
}

// Enter is nothing of the window's own: no box, no close, the focus stays.
TEST(QiduoUi, EnterDoesNothing) {
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_TRUE(main.window && main.edit) << "MainWindow is shown";
  foreground(main.window);
  EXPECT_TRUE(focusComesTo(main, main.edit)) << "first focus";
  const std::wstring phrase = L"\u4f60\u7684\u540d\u5b57\u662f";  // 你的名字是
  typeText(phrase);
  waitUntil([&] { return controlText(main.edit) == phrase; });
  const HWND where[] = {main.edit, main.okButton, main.recognitionButton};
  for (HWND focus : where) {
    SCOPED_TRACE(std::string("Enter on the ") + nameOf(main, focus));
    SetForegroundWindow(main.window);
    EXPECT_TRUE(focusComesTo(main, focus)) << "focus before Enter";
    pressKey(VK_RETURN);
    Sleep(kNoticeShowsWithinMs);  // a notice would be up by now
    EXPECT_EQ(visibleWindowOf(program.pid(), expected_texts::kNoticeClass), nullptr)
        << "shows no box";
    EXPECT_TRUE(program.running() && IsWindow(main.window)) << "window still open after Enter";
    EXPECT_TRUE(focusComesTo(main, focus)) << "Enter does not move the focus";
    pressKey(VK_TAB);
  }
  EXPECT_TRUE(sameText(controlText(main.edit), phrase)) << "Enter typed nothing into the box";

  // Space on the focused OK button is a click: the phrase is answered.
  foreground(main.window);
  EXPECT_TRUE(focusComesTo(main, main.edit)) << "focus back in the edit box";
  pressKey(VK_TAB);
  EXPECT_TRUE(focusComesTo(main, main.okButton)) << "focus on the OK button";
  const ULONGLONG pressed = GetTickCount64();
  pressKey(VK_SPACE);
  const MessageBoxState box = waitForMessageBox(program);
  EXPECT_NE(box.box, nullptr) << "Space on the OK button answers";
  if (box.box != nullptr) {
    timing("a key brought up the notice", pressed);
    EXPECT_TRUE(sameText(box.text, L"\u6211\u662f\u5947\u6735")) << "reply";  // 我是奇朵
    PostMessageW(box.box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(box.box); })) << "notice closed";
  }
}

// Every close request ends the program with exit code 0; Shift+Esc is not
// one of them.
TEST(QiduoUi, CloseRequests) {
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
    SCOPED_TRACE(std::string("close: ") + c.name);
    Program program(gQiduo);
    const MainWindow main = findMainWindow(program);
    EXPECT_NE(main.window, nullptr) << "MainWindow is shown";
    if (main.window == nullptr) continue;
    foreground(main.window);
    EXPECT_TRUE(focusComesTo(main, main.edit)) << "first focus";
    for (int i = 0; i < c.tabs; ++i) pressKey(VK_TAB);
    const ULONGLONG requested = GetTickCount64();
    c.request(main.window);
    DWORD exitCode = 0;
    if (c.closes) {
      const bool ended = program.waitForExit(5000, &exitCode);
      EXPECT_TRUE(ended) << "program ended";
      if (ended) {
        timing("a close request ended the program", requested);
        EXPECT_EQ(exitCode, 0u) << "exit code";
      }
    } else {
      // A close request ends the program 14-79 ms after it is made (10 runs
      // under Wine); 500 ms rules it out.
      Sleep(500);
      EXPECT_TRUE(program.running() && IsWindowVisible(main.window)) << "window still open";
      // It still closes normally afterwards.
      foreground(main.window);
      pressKey(VK_ESCAPE);
      const bool ended = program.waitForExit(5000, &exitCode);
      EXPECT_TRUE(ended) << "Esc closes it afterwards";
      if (ended) {
        EXPECT_EQ(exitCode, 0u) << "exit code";
      }
    }
  }
}

// Start-up looks for no running instance: a second start opens a second,
// independent window, and closing one leaves the other.
TEST(QiduoUi, SecondInstance) {
  Program first(gQiduo);
  const MainWindow one = findMainWindow(first);
  Program second(gQiduo);
  const MainWindow two = findMainWindow(second);
  ASSERT_TRUE(one.window && two.window && one.window != two.window) << "two windows shown";
  RECT rect{};
  GetWindowRect(two.window, &rect);
  EXPECT_TRUE(rect.left == 246 && rect.top == 259) << "the second window is centred too";
  foreground(two.window);
  pressKey(VK_ESCAPE);
  DWORD exitCode = 1;
  const bool ended = second.waitForExit(5000, &exitCode);
  EXPECT_TRUE(ended) << "the second program ended";
  if (ended) {
    EXPECT_EQ(exitCode, 0u) << "exit code";
  }
  EXPECT_TRUE(first.running() && IsWindowVisible(one.window)) << "the first window is still open";
}

// Wine's SAPI speaks nothing (Speak answers E_NOTIMPL) and has no recognizer:
// a reply is still shown, 语音识别 shows nothing however often it is clicked,
// and the program closes normally.
TEST(QiduoUi, SpeechWithoutEngines) {
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_TRUE(main.window && main.edit && main.okButton && main.recognitionButton)
      << "MainWindow is shown";
  for (int click = 1; click <= 3; ++click) {
    SCOPED_TRACE("recognition click " + std::to_string(click));
    PostMessageW(main.recognitionButton, BM_CLICK, 0, 0);
    Sleep(kNoticeShowsWithinMs);  // an error box would be up by now
    EXPECT_EQ(visibleWindowCount(program.pid()), 1) << "opens no window";
    EXPECT_TRUE(program.running() && IsWindowEnabled(main.window)) << "leaves the window usable";
  }
  EXPECT_TRUE(sameText(controlText(main.edit), L"")) << "recognition typed nothing";

  SetWindowTextW(main.edit, L"\u4f60\u7684\u540d\u5b57\u662f");  // 你的名字是
  const ULONGLONG posted = GetTickCount64();
  PostMessageW(main.okButton, BM_CLICK, 0, 0);
  const MessageBoxState box = waitForMessageBox(program);
  EXPECT_NE(box.box, nullptr) << "the reply is shown though it cannot be spoken";
  if (box.box != nullptr) {
    timing("a posted BM_CLICK brought up the notice", posted);
    EXPECT_TRUE(sameText(box.text, L"\u6211\u662f\u5947\u6735")) << "reply";  // 我是奇朵
    PostMessageW(box.box, WM_COMMAND, IDOK, 0);
  }
  EXPECT_TRUE(waitUntil([&] {
    return IsWindowEnabled(main.window) && visibleWindowCount(program.pid()) == 1;
  })) << "no error after the unspoken reply";

  foreground(main.window);
  pressKey(VK_ESCAPE);
  DWORD exitCode = 0;
  const bool ended = program.waitForExit(5000, &exitCode);
  EXPECT_TRUE(ended) << "program ended";
  if (ended) {
    EXPECT_EQ(exitCode, 0u) << "exit code";
  }
}

TEST(QiduoUi, StartUpFailure) {
  Program program(gFaultInjection);
  ASSERT_TRUE(program.started()) << "fault-injection program starts";
  const MessageBoxState box = waitForMessageBox(program);
  EXPECT_NE(box.box, nullptr) << "error box shown";
  if (box.box != nullptr) {
    EXPECT_TRUE(sameText(box.caption, expected_texts::kErrorCaption)) << "caption";
    EXPECT_TRUE(sameText(box.text, expected_texts::kStartUpFailureText)) << "error text";
    EXPECT_EQ(GetWindow(box.box, GW_OWNER), nullptr) << "error box has no owner";
    EXPECT_TRUE(hasOnlyOk(box.box)) << "error box has only an OK button";
    EXPECT_EQ(visibleWindowOf(program.pid(), expected_texts::kMainWindowClass), nullptr)
        << "no main window";
    PostMessageW(box.box, WM_COMMAND, IDOK, 0);
  }
  DWORD exitCode = 0;
  const bool ended = program.waitForExit(5000, &exitCode);
  EXPECT_TRUE(ended) << "program ended after the box";
  if (ended) {
    EXPECT_EQ(exitCode, 0xFFFFFFFFu) << "exit code -1";
  }
}

// ---------------------------------------------------------------- conversation

#ifndef QIDUO_HOME_PAGE_URL
#error "QIDUO_HOME_PAGE_URL comes from the build, as for the program"
#endif

// When askWith last clicked 确定.
ULONGLONG gClickedAt = 0;

// Types the phrase into an emptied box (clicked first, as a user would) and
// clicks 确定.
bool askWith(const MainWindow& main, const std::wstring& phrase) {
  foreground(main.window);
  clickOn(main.edit);
  if (!waitForFocus(main.window, main.edit)) {
    ADD_FAILURE() << "edit box took the focus";
    return false;
  }
  SendMessageW(main.edit, EM_SETSEL, 0, -1);
  pressKey(VK_DELETE);
  typeText(phrase);
  if (!waitUntil([&] { return controlText(main.edit) == phrase; })) {
    ADD_FAILURE() << "typed \"" << ascii(phrase) << "\", box holds \""
                  << ascii(controlText(main.edit)) << "\"";
    return false;
  }
  gClickedAt = GetTickCount64();
  clickOn(main.okButton);
  return true;
}

// Near misses of the phrase table: nothing at all.
const Phrase kNearMisses[] = {
    {"trailing blank", L"\u73b0\u5728\u51e0\u70b9\u4e86 ", 0, L"", ""},
    {"full-width digits", L"\u6253\u5f00\uff13\uff16\uff10\u641c\u7d22", 0, L"", ""},
    {"leading blank", L" \u6253\u5f00\u5fc5\u5e94", 0, L"", ""},
    {"two phrases", L"\u6253\u5f00\u5fc5\u5e94\u6253\u5f00\u5fc5\u5e94", 0, L"", ""},
};

// URLs are captured exactly as the shell was given them
// (driver::captureBrowserLaunches), so a slash after the host is the
// program's own.
bool sameUrl(const std::string& logged, const std::string& url) { return logged == url; }

// A real click on a part of `target` that `box` does not cover (Windows
// places the notice on its own, often over MainWindow); false when it covers
// all of it.
bool clickBeside(HWND target, HWND box) {
  RECT place{};
  RECT covered{};
  GetWindowRect(target, &place);
  GetWindowRect(box, &covered);
  for (LONG y = place.top + 2; y < place.bottom - 1; y += 4) {
    for (LONG x = place.left + 2; x < place.right - 1; x += 4) {
      if (PtInRect(&covered, POINT{x, y})) continue;
      driver::sendClickAt(x, y);
      Sleep(50);
      return true;
    }
  }
  return false;
}

// Real input aimed at MainWindow while a notice is up (clicks on 确定, on
// 语音识别 and in the edit box, typed letters) and a site: none of it may
// happen. Judged over 2 s: a site reaches the log 40-473 ms after its notice
// has closed, and a notice shows 20-114 ms after a click (10 runs under Wine).
void checkNothingWhileNoticeIsUp(const Program& program, const MainWindow& main, HWND box,
                                 const std::string& logBefore) {
  const std::wstring text = controlText(main.edit);
  // Out of MainWindow's way, to the screen's corner: it covers 确定 where
  // Windows puts it.
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  waitUntil([&] {
    RECT rect{};
    GetWindowRect(box, &rect);
    return rect.left == 0 && rect.top == 0;
  });
  for (HWND target : {main.okButton, main.recognitionButton, main.edit}) {
    EXPECT_TRUE(clickBeside(target, box))
        << "a click on the " << nameOf(main, target) << " the notice does not cover";
  }
  typeText(L"abc");
  const bool changed = waitUntil(
      [&] {
        return !newBrowserLines(logBefore).empty() || controlText(main.edit) != text ||
               visibleWindowCount(program.pid()) != 2;
      },
      2000);
  EXPECT_FALSE(changed) << "while the notice is up: no site, no second notice, the text unchanged";
  EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the notice stays up";
}

void dismissWithEnter(HWND box) {
  foreground(box);
  pressKey(VK_RETURN);
}

// Every phrase of the table and its near misses, typed and sent with a click
// on 确定: the reply in a notice that disables MainWindow while it is up, the
// site opened once it is closed, nothing at all for a near miss.
TEST(QiduoUi, Conversation) {
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_TRUE(main.window && main.edit && main.okButton) << "MainWindow is shown";
  std::vector<Phrase> phrases(std::begin(expected_texts::kPhrases),
                              std::end(expected_texts::kPhrases));
  phrases.insert(phrases.end(), std::begin(kNearMisses), std::end(kNearMisses));
  for (const Phrase& phrase : phrases) {
    SCOPED_TRACE(std::string("conversation: ") + phrase.name);
    const std::string logBefore = readBrowserLog();
    SYSTEMTIME before{};
    GetLocalTime(&before);
    if (!askWith(main, phrase.typed)) continue;
    const bool answers = phrase.clockRow != 0 || !phrase.reply.empty();
    const MessageBoxState box = waitForMessageBox(program, answers ? 5000 : 1000);
    SYSTEMTIME after{};
    GetLocalTime(&after);
    if (!answers) {
      EXPECT_EQ(box.box, nullptr) << "no notice for a text that is no phrase";
      if (box.box != nullptr) dismissWithEnter(box.box);
      // 1 s for a notice above, then as long again for a site.
      Sleep(kSiteOpensWithinMs);
      EXPECT_TRUE(newBrowserLines(logBefore).empty()) << "no site opened";
      continue;
    }
    EXPECT_NE(box.box, nullptr) << "notice shown";
    if (box.box == nullptr) continue;
    timing("a click brought up the notice", gClickedAt);
    EXPECT_TRUE(sameText(box.caption, expected_texts::kNoticeCaption)) << "caption";  // 信息：
    if (phrase.clockRow == 0) {
      EXPECT_TRUE(sameText(box.text, phrase.reply)) << "reply";
    } else {
      bool matches = false;
      std::wstring expected;
      for (const SYSTEMTIME& t : secondsBetween(before, after)) {
        expected = clockReplyAt(phrase.clockRow, t);
        if (box.text == expected) matches = true;
      }
      EXPECT_TRUE(matches) << "clock reply \"" << ascii(box.text) << "\", want the form of \""
                           << ascii(expected) << "\"";
    }
    EXPECT_FALSE(IsWindowEnabled(main.window)) << "MainWindow disabled while the notice is up";
    if (!phrase.url.empty()) checkNothingWhileNoticeIsUp(program, main, box.box, logBefore);
    dismissWithEnter(box.box);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(box.box); })) << "notice closed";
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(main.window) != 0; }))
        << "MainWindow enabled again";
    const ULONGLONG closed = GetTickCount64();
    if (phrase.url.empty()) {
      Sleep(kSiteOpensWithinMs);
      EXPECT_TRUE(newBrowserLines(logBefore).empty()) << "no site opened";
    } else {
      std::vector<std::string> lines;
      if (waitUntil([&] { return !(lines = newBrowserLines(logBefore)).empty(); }, 10000)) {
        timing("a site reached the log after the notice closed", closed);
      }
      EXPECT_EQ(lines.size(), 1u) << "one site opened";
      if (lines.size() == 1) {
        EXPECT_TRUE(sameUrl(lines[0], phrase.url))
            << "opened " << lines[0] << ", want " << phrase.url;
      }
    }
  }
  // Without a recognizer (Wine has no SAPI recognition) the recognition
  // button starts nothing and shows nothing.
  {
    SCOPED_TRACE("recognition button");
    EXPECT_NE(main.recognitionButton, nullptr) << "recognition button exists";
    if (main.recognitionButton != nullptr) {
      foreground(main.window);
      clickOn(main.recognitionButton);
      Sleep(1000);  // more than twice kNoticeShowsWithinMs for a box
      EXPECT_EQ(visibleWindowOf(program.pid(), expected_texts::kNoticeClass), nullptr) << "no box";
      EXPECT_NE(IsWindowEnabled(main.window), 0) << "MainWindow enabled";
    }
  }
  EXPECT_TRUE(program.running() && IsWindowVisible(main.window))
      << "window open after the conversation";
}

// Every way of closing a notice closes it and leaves MainWindow open and
// usable; the site opens only once the notice is gone.
TEST(QiduoUi, Notices) {
  struct Way {
    const char* name;
    std::function<void(HWND)> dismiss;
  };
  const Way ways[] = {
      {"Enter", [](HWND box) { dismissWithEnter(box); }},
      {"Esc",
       [](HWND box) {
         foreground(box);
         pressKey(VK_ESCAPE);
       }},
      {"Space",
       [](HWND box) {
         foreground(box);
         pressKey(VK_SPACE);
       }},
      {"OK clicked", [](HWND box) { clickOn(GetDlgItem(box, IDOK)); }},
      {"close button", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_TRUE(main.window && main.edit && main.okButton) << "MainWindow is shown";
  const std::wstring bing = L"\u6253\u5f00\u5fc5\u5e94";  // 打开必应
  // An Internet Explorer window only becomes the owner of the shell's own
  // messages; the URL still goes to the default browser.
  HWND explorer = CreateWindowExW(0, L"STATIC", L"Microsoft Internet Explorer", WS_OVERLAPPED, 0, 0,
                                  100, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  for (const Way& way : ways) {
    SCOPED_TRACE(std::string("notice: ") + way.name);
    const std::string logBefore = readBrowserLog();
    if (!askWith(main, bing)) continue;
    const MessageBoxState box = waitForMessageBox(program);
    EXPECT_NE(box.box, nullptr) << "notice shown";
    if (box.box == nullptr) continue;
    timing("a click brought up the notice", gClickedAt);
    EXPECT_TRUE(sameText(box.caption, expected_texts::kNoticeCaption)) << "caption";
    EXPECT_TRUE(sameText(box.text, kOk)) << "text";
    EXPECT_EQ(GetWindow(box.box, GW_OWNER), nullptr) << "notice has no owner";
    EXPECT_TRUE(hasOnlyOk(box.box)) << "notice has only an OK button";
    EXPECT_FALSE(IsWindowEnabled(main.window)) << "MainWindow disabled while the notice is up";
    checkNothingWhileNoticeIsUp(program, main, box.box, logBefore);
    way.dismiss(box.box);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(box.box); })) << "notice closed";
    EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(main.window) != 0; }))
        << "MainWindow enabled again";
    EXPECT_TRUE(program.running() && IsWindowVisible(main.window)) << "MainWindow still open";
    const ULONGLONG closed = GetTickCount64();
    std::vector<std::string> lines;
    if (waitUntil([&] { return !(lines = newBrowserLines(logBefore)).empty(); }, 10000)) {
      timing("a site reached the log after the notice closed", closed);
    }
    EXPECT_EQ(lines.size(), 1u) << "one site opened";
    if (lines.size() == 1) {
      EXPECT_TRUE(sameUrl(lines[0], "http://www.bing.com")) << "opened " << lines[0];
    }
  }
  DestroyWindow(explorer);
  // Still closes normally afterwards.
  foreground(main.window);
  pressKey(VK_ESCAPE);
  DWORD exitCode = 1;
  const bool ended = program.waitForExit(5000, &exitCode);
  EXPECT_TRUE(ended) << "Esc closes the window after the notices";
  if (ended) {
    EXPECT_EQ(exitCode, 0u) << "exit code";
  }
}

// Bad input: a pasted text of 100,000 characters, an emoji typed as two
// UTF-16 units, 50 clicks at once on 确定 with no phrase. None answers, the
// edit box keeps all it was given (its limit is the system's), and the
// program still answers 你的名字是 afterwards and closes with 0.
TEST(QiduoUi, BadInput) {
  Program program(gQiduo);
  const MainWindow main = findMainWindow(program);
  ASSERT_TRUE(main.window && main.edit && main.okButton) << "MainWindow is shown";

  {
    SCOPED_TRACE("bad input: long paste");
    std::wstring longText;
    while (longText.size() < 100000) longText += L"\u4f60\u7684\u540d\u5b57\u662fabc";
    longText.resize(100000);
    const std::size_t bytes = (longText.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    const bool clipboard = block != nullptr && OpenClipboard(nullptr) != 0;
    EXPECT_TRUE(clipboard) << "clipboard";
    if (clipboard) {
      std::memcpy(GlobalLock(block), longText.c_str(), bytes);
      GlobalUnlock(block);
      EmptyClipboard();
      EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr) << "text on the clipboard";
      CloseClipboard();
    }
    foreground(main.window);
    clickOn(main.edit);
    EXPECT_TRUE(waitForFocus(main.window, main.edit)) << "edit box took the focus";
    pressKey('V', {VK_CONTROL});
    EXPECT_TRUE(
        waitUntil([&] { return fullControlText(main.edit).size() == longText.size(); }, 10000))
        << "the edit box holds " << fullControlText(main.edit).size() << " characters, want 100000";
    EXPECT_TRUE(fullControlText(main.edit) == longText) << "the pasted text is kept as it is";
    clickOn(main.okButton);
    const MessageBoxState afterLong = waitForMessageBox(program, 1500);
    EXPECT_EQ(afterLong.box, nullptr) << "no notice for the long text";
    if (afterLong.box != nullptr) dismissWithEnter(afterLong.box);
  }

  {
    SCOPED_TRACE("bad input: emoji");
    const std::wstring emoji = L"\u4f60\u7684\u540d\u5b57\u662f\U0001F600";
    if (askWith(main, emoji)) {
      const MessageBoxState box = waitForMessageBox(program, 1500);
      EXPECT_EQ(box.box, nullptr) << "no notice for a phrase with an emoji";
      if (box.box != nullptr) dismissWithEnter(box.box);
    }
  }

  {
    SCOPED_TRACE("bad input: 50 clicks");
    const std::wstring noPhrase = L"\u4e0d\u662f\u77ed\u8bed";  // 不是短语
    if (askWith(main, noPhrase)) {
      RECT rect{};
      GetWindowRect(main.okButton, &rect);
      std::vector<INPUT> inputs(101);
      for (INPUT& input : inputs) input.type = INPUT_MOUSE;
      inputs[0].mi.dx = (rect.left + rect.right) / 2 * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
      inputs[0].mi.dy = (rect.top + rect.bottom) / 2 * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
      inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
      for (std::size_t i = 1; i < inputs.size(); ++i) {
        inputs[i].mi.dwFlags = i % 2 == 1 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
      }
      SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof inputs[0]);
      const MessageBoxState box = waitForMessageBox(program, 1500);
      EXPECT_EQ(box.box, nullptr) << "no notice after 50 clicks";
      if (box.box != nullptr) dismissWithEnter(box.box);
      EXPECT_TRUE(sameText(controlText(main.edit), noPhrase)) << "the text after the clicks";
    }
  }

  {
    SCOPED_TRACE("bad input: still answers");
    if (askWith(main, expected_texts::kName)) {
      const MessageBoxState box = waitForMessageBox(program);
      EXPECT_NE(box.box, nullptr) << "notice shown";
      if (box.box != nullptr) {
        EXPECT_TRUE(sameText(box.text, expected_texts::kNameReply)) << "reply";
        dismissWithEnter(box.box);
        EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(main.window) != 0; }))
            << "MainWindow enabled";
      }
    }
  }
  foreground(main.window);
  pressKey(VK_ESCAPE);
  DWORD exitCode = 1;
  const bool ended = program.waitForExit(5000, &exitCode);
  EXPECT_TRUE(ended) << "Esc closes the window";
  if (ended) {
    EXPECT_EQ(exitCode, 0u) << "exit code";
  }
}

// Makes the shell's http handler write to BROWSER_LOG before any case runs:
// each case that opens sites reads them there, alone or after the others.
class BrowserCapture : public testing::Environment {
 public:
  void SetUp() override {
    const char* log = std::getenv("BROWSER_LOG");
    if (log == nullptr) return;
    gBrowserLog = windowsPath(log);
    ASSERT_TRUE(driver::captureBrowserLaunches(gBrowserLog)) << "browser launches are captured";
  }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Takes its own flags (--gtest_filter=QiduoUi.<Case>, ...) out of argv.
  testing::InitGoogleTest(&argc, argv);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg;
    for (const wchar_t* p = argv[i]; *p != 0; ++p) arg += static_cast<char>(*p);
    args.push_back(arg);
  }
  if (args.size() < 2) {
    std::printf(
        "usage: qiduo_ui_test [GTEST_FLAGS] QIDUO_EXE FAULT_INJECTION_EXE "
        "[--screenshot FILE.bmp]\n");
    return 2;
  }
  gQiduo = windowsPath(args[0].c_str());
  gFaultInjection = windowsPath(args[1].c_str());
  if (args.size() >= 4 && args[2] == "--screenshot") {
    for (char c : args[3]) gScreenshot += c == '/' ? '\\' : c;
    if (args[3][0] == '/') gScreenshot = "Z:" + gScreenshot;
  }
  testing::AddGlobalTestEnvironment(new BrowserCapture);
  const int result = RUN_ALL_TESTS();
  // A filter naming no case would otherwise pass without running anything.
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::printf("no case of QiduoUi matches the filter\n");
    return 1;
  }
  return result;
}
