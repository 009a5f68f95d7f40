// The Win32 window system at the prefix's DPI and after moves to monitors of
// other DPIs, in-process: what another process cannot read under Wine, the
// controls' fonts, and the font that a move gives up.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/main_window.h"
#include "dpi_support.h"
#include "driver_support.h"
#include "platform/win32/window_system.h"

namespace {

// Windows names these in newer SDKs only.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kGetDpiScaledSize = 0x02E4;

using dpi_layout::kControls;
using dpi_layout::screenDpi;

LOGFONTW fontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

HWND childOf(HWND parent, const dpi_layout::Described& described) {
  return driver::childOfClass(parent, described.windowClass, described.caption);
}

class Win32DpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = mainWindowDescription();
    description_.bindings = nullptr;  // no handler runs here
    description_.bindingCount = 0;
    ASSERT_TRUE(windows_.createWindow(description_));
    main_ = driver::threadWindowOf(expected_texts::kMainWindowClass);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(main_)) DestroyWindow(main_);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    windows_.shutDownPlatform();
  }

  // Every control at its place in the table, in the stock GUI font's face
  // at the table's height; every caption whole in the button's own font; the
  // edit box's text line as high as its font's and centred in the box.
  void expectLaidOutAt(int dpi) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const dpi_layout::Layout* layout = dpi_layout::layoutAt(dpi);
    ASSERT_NE(layout, nullptr) << "no pixels worked out for this DPI";
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    for (int i = 0; i < dpi_layout::kControlCount; ++i) {
      const dpi_layout::Described& described = kControls[i];
      SCOPED_TRACE(described.name);
      HWND control = childOf(main_, described);
      ASSERT_NE(control, nullptr);
      RECT place{};
      GetWindowRect(control, &place);
      MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&place), 2);
      const dpi_layout::Place& expected = layout->controls[i];
      EXPECT_EQ(place.left, expected.left);
      EXPECT_EQ(place.top, expected.top);
      EXPECT_EQ(place.right - place.left, expected.width);
      EXPECT_EQ(place.bottom - place.top, expected.height);
      if (lstrcmpW(described.windowClass, expected_texts::kRecognitionControlClass) == 0) continue;

      const LOGFONTW font = fontOf(control);
      EXPECT_EQ(font.lfHeight, layout->fontHeight);
      EXPECT_STREQ(font.lfFaceName, stock.lfFaceName);

      HDC dc = GetDC(control);
      HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      if (described.caption != nullptr) {
        const dpi_layout::CaptionFit fit =
            dpi_layout::captionFit(dc, control, described.caption, dpi);
        EXPECT_TRUE(fit.fits()) << "caption " << fit.text.cx << "x" << fit.text.cy
                                << " in a content area of " << fit.content.cx << "x"
                                << fit.content.cy;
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
  Win32RecognitionWindow recognition_;
  Win32WindowSystem windows_{recognition_};
  HWND main_ = nullptr;
};

TEST_F(Win32DpiTest, CreatedAtTheScreensDpiInItsStockFont) {
  const int dpi = screenDpi();
  const dpi_layout::Layout* layout = dpi_layout::layoutAt(dpi);
  ASSERT_NE(layout, nullptr) << "no pixels worked out for " << dpi << " dpi";
  // The table's font heights start from Wine's stock font at this DPI.
  LOGFONTW stock{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
  EXPECT_EQ(stock.lfHeight, layout->fontHeight) << "the stock GUI font the table assumes";

  RECT outer{};
  GetWindowRect(main_, &outer);
  EXPECT_EQ(outer.right - outer.left, layout->windowWidth);
  EXPECT_EQ(outer.bottom - outer.top, layout->windowHeight);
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
    const dpi_layout::Layout* layout = dpi_layout::layoutAt(dpi);
    ASSERT_NE(layout, nullptr);
    const HFONT before = controlFont();
    const bool beforeOwned = before != GetStockObject(DEFAULT_GUI_FONT);

    SIZE size{};
    EXPECT_TRUE(SendMessageW(main_, kGetDpiScaledSize, static_cast<WPARAM>(dpi),
                             reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, layout->windowWidth);
    EXPECT_EQ(size.cy, layout->windowHeight);

    RECT outer{};
    GetWindowRect(main_, &outer);
    RECT suggested{outer.left + 5, outer.top + 7, outer.left + 5 + layout->windowWidth,
                   outer.top + 7 + layout->windowHeight};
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
