// What the DPI tests share: the controls of the 96-dpi layout, the pixels
// they and the window must take at each DPI (worked out by hand, so that a
// mistake in the program's scaling cannot hide in the same formula here), the
// screen's DPI, and whether a button's caption fits inside its edge.
#pragma once

#include <windows.h>

#include "expected_texts.h"

namespace dpi_layout {

// A control of the main window as described, in 96-dpi pixels.
struct Described {
  const char* name;
  const wchar_t* windowClass;
  const wchar_t* caption;  // a button's; null for the others
};
inline constexpr Described kControls[] = {
    {"edit box", L"Edit", nullptr},
    {"OK button", L"Button", expected_texts::kOkCaption},
    {"recognition button", L"Button", expected_texts::kRecognitionCaption},
    {"recognition control", expected_texts::kRecognitionControlClass, nullptr},
};
inline constexpr int kControlCount = sizeof kControls / sizeof kControls[0];

struct Place {
  int left, top, width, height;
};

// One DPI's pixels. Each number of the 96-dpi layout is scaled alone,
// n * dpi / 96 to the nearest pixel with halves away from zero (at 120 dpi
// the window's 312.5 is 313; at 168 dpi its 437.5 is 438).
//
// fontHeight: the lfHeight of the controls' font there. Wine's stock GUI
// font is -12 at 96 dpi and made for the system DPI (-15 at 120, -18 at 144,
// -24 at 192), so whatever the system DPI, the font for `dpi` is
// -12 * dpi / 96; the tests check that the stock font matches this column at
// the system DPI before relying on it.
struct Layout {
  int dpi;
  int windowWidth, windowHeight;
  Place controls[kControlCount];  // in kControls' order
  long fontHeight;
};
inline constexpr Layout kLayouts[] = {
    {96,
     532,
     250,
     {{120, 16, 240, 40}, {208, 104, 104, 48}, {336, 88, 56, 32}, {416, 96, 48, 40}},
     -12},
    {120,
     665,
     313,
     {{150, 20, 300, 50}, {260, 130, 130, 60}, {420, 110, 70, 40}, {520, 120, 60, 50}},
     -15},
    {144,
     798,
     375,
     {{180, 24, 360, 60}, {312, 156, 156, 72}, {504, 132, 84, 48}, {624, 144, 72, 60}},
     -18},
    {168,
     931,
     438,
     {{210, 28, 420, 70}, {364, 182, 182, 84}, {588, 154, 98, 56}, {728, 168, 84, 70}},
     -21},
    {192,
     1064,
     500,
     {{240, 32, 480, 80}, {416, 208, 208, 96}, {672, 176, 112, 64}, {832, 192, 96, 80}},
     -24},
};

// The row for `dpi`, or null when the table has none.
inline const Layout* layoutAt(int dpi) {
  for (const Layout& layout : kLayouts) {
    if (layout.dpi == dpi) return &layout;
  }
  return nullptr;
}

inline RECT rectOf(const Place& place) {
  return {place.left, place.top, place.left + place.width, place.top + place.height};
}

inline int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// A caption laid out in a button at `dpi` in the font selected into `dc`.
struct CaptionFit {
  SIZE text;
  SIZE content;
  bool fits() const { return text.cx <= content.cx && text.cy <= content.cy; }
};

// A push button draws a raised edge and lays its caption out inside it as
// DrawText does with DT_WORDBREAK | DT_CENTER; the content area is the
// client area less that edge at `dpi`.
inline CaptionFit captionFit(HDC dc, HWND button, const wchar_t* caption, int dpi) {
  RECT content{};
  GetClientRect(button, &content);
  InflateRect(&content, -MulDiv(GetSystemMetrics(SM_CXEDGE), dpi, 96),
              -MulDiv(GetSystemMetrics(SM_CYEDGE), dpi, 96));
  RECT text = content;
  DrawTextW(dc, caption, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  return {{text.right - text.left, text.bottom - text.top},
          {content.right - content.left, content.bottom - content.top}};
}

}  // namespace dpi_layout
