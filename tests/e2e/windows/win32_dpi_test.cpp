// The Win32 window system at the prefix's DPI and after moves to monitors of
// other DPIs, in-process: what another process cannot read under Wine, the
// controls' fonts, and the font that a move gives up.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/win32/win32_window_system.h"

namespace {

// Windows names these in newer SDKs only.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kGetDpiScaledSize = 0x02E4;

// n * dpi / 96, nearest pixel, halves away from zero.
int scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

LOGFONTW fontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

struct Described {
  const wchar_t* windowClass;
  const wchar_t* caption;
  int left, top, width, height;
};
const Described kControls[] = {
    {L"Edit", nullptr, 120, 16, 240, 40},
    {L"Button", L"\u786e\u5b9a", 208, 104, 104, 48},
    {L"Button", L"\u8bed\u97f3\u8bc6\u522b", 336, 88, 56, 32},
    {L"QiduoSpeechReco", nullptr, 416, 96, 48, 40},
};

HWND childOf(HWND parent, const Described& described) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[64] = {};
    wchar_t text[64] = {};
    GetClassNameW(child, kind, 64);
    GetWindowTextW(child, text, 64);
    if (lstrcmpiW(kind, described.windowClass) == 0 &&
        (described.caption == nullptr || std::wstring(text) == described.caption)) {
      return child;
    }
  }
  return nullptr;
}

BOOL CALLBACK collectWindow(HWND hwnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
  return TRUE;
}

HWND mainWindowHandle() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND hwnd : windows) {
    wchar_t kind[64] = {};
    GetClassNameW(hwnd, kind, 64);
    if (std::wstring(kind) == L"QiduoWindow") return hwnd;
  }
  return nullptr;
}

class Win32DpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = mainWindowDescription();
    description_.bindings = nullptr;  // no handler runs here
    description_.bindingCount = 0;
    ASSERT_TRUE(windows_.createWindow(description_));
    main_ = mainWindowHandle();
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(main_)) DestroyWindow(main_);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    windows_.shutDownPlatform();
  }

  // Every control at its described place scaled, in the stock GUI font's
  // face at that DPI; every caption whole in the button's own font; the
  // edit box's text line as high as its font's and centred in the box.
  void expectLaidOutAt(int dpi) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    for (const Described& described : kControls) {
      HWND control = childOf(main_, described);
      ASSERT_NE(control, nullptr);
      RECT place{};
      GetWindowRect(control, &place);
      MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&place), 2);
      EXPECT_EQ(place.left, scaled(described.left, dpi));
      EXPECT_EQ(place.top, scaled(described.top, dpi));
      EXPECT_EQ(place.right - place.left, scaled(described.width, dpi));
      EXPECT_EQ(place.bottom - place.top, scaled(described.height, dpi));
      if (lstrcmpW(described.windowClass, L"QiduoSpeechReco") == 0) continue;

      const LOGFONTW font = fontOf(control);
      EXPECT_EQ(font.lfHeight, MulDiv(stock.lfHeight, dpi, screenDpi()));
      EXPECT_STREQ(font.lfFaceName, stock.lfFaceName);

      HDC dc = GetDC(control);
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      if (described.caption != nullptr) {
        // Inside the button's raised edge, as a multi-line button wraps it.
        RECT content{};
        GetClientRect(control, &content);
        InflateRect(&content, -scaled(GetSystemMetrics(SM_CXEDGE), dpi),
                    -scaled(GetSystemMetrics(SM_CYEDGE), dpi));
        RECT text = content;
        DrawTextW(dc, described.caption, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        EXPECT_LE(text.right - text.left, content.right - content.left);
        EXPECT_LE(text.bottom - text.top, content.bottom - content.top);
      } else {
        SIZE w{};
        GetTextExtentPoint32W(dc, L"W", 1, &w);
        RECT client{};
        GetClientRect(control, &client);
        EXPECT_EQ(client.bottom, w.cy);
        RECT outer{};
        GetWindowRect(control, &outer);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        const long above = origin.y - outer.top;
        const long below = outer.bottom - (origin.y + client.bottom);
        EXPECT_LE(above - below, 1);
        EXPECT_GE(above - below, -1);
      }
      SelectObject(dc, old);
      ReleaseDC(control, dc);
    }
  }

  HFONT controlFont() const {
    return reinterpret_cast<HFONT>(SendMessageW(childOf(main_, kControls[0]), WM_GETFONT, 0, 0));
  }

  WindowDescription description_{};
  Win32WindowSystem windows_;
  HWND main_ = nullptr;
};

TEST_F(Win32DpiTest, CreatedAtTheScreensDpiInItsStockFont) {
  const int dpi = screenDpi();
  RECT outer{};
  GetWindowRect(main_, &outer);
  EXPECT_EQ(outer.right - outer.left, scaled(532, dpi));
  EXPECT_EQ(outer.bottom - outer.top, scaled(250, dpi));
  expectLaidOutAt(dpi);
  EXPECT_EQ(controlFont(), GetStockObject(DEFAULT_GUI_FONT)) << "no font of its own needed";
}

// Moves across monitors of other DPIs and back: each time the window takes
// the suggested rectangle, the controls and their font follow, and the font
// given up is deleted once no control holds it.
TEST_F(Win32DpiTest, EachMoveToAnotherDpiLaysTheWindowOutAgain) {
  const int moves[] = {120, 192, 144, 96, 168, screenDpi()};
  for (const int dpi : moves) {
    SCOPED_TRACE("moved to " + std::to_string(dpi) + " dpi");
    const HFONT before = controlFont();
    const bool beforeOwned = before != GetStockObject(DEFAULT_GUI_FONT);

    SIZE size{};
    EXPECT_TRUE(SendMessageW(main_, kGetDpiScaledSize, static_cast<WPARAM>(dpi),
                             reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, scaled(532, dpi));
    EXPECT_EQ(size.cy, scaled(250, dpi));

    RECT outer{};
    GetWindowRect(main_, &outer);
    RECT suggested{outer.left + 5, outer.top + 7, outer.left + 5 + size.cx,
                   outer.top + 7 + size.cy};
    SendMessageW(main_, kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(main_, &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    expectLaidOutAt(dpi);

    if (beforeOwned && controlFont() != before) {
      LOGFONTW gone{};
      EXPECT_EQ(GetObjectW(before, sizeof gone, &gone), 0) << "the old font was deleted";
    }
  }
  EXPECT_EQ(controlFont(), GetStockObject(DEFAULT_GUI_FONT)) << "back at the screen's DPI";
}

}  // namespace
