// Dots per inch on Windows: the window description is in 96-dpi pixels, and
// the program (per-monitor aware through its manifest) lays its window out at
// the DPI of the monitor the window is on.
#pragma once

#include <windows.h>

#include "base/window_description.h"
#include "platform/win32/handles.h"

// Newer SDKs name these; the values are fixed by Windows.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

constexpr int kDescribedDpi = 96;

// The DPI the system's stock objects and metrics were made for: that of the
// primary monitor.
int systemDpi();

// The DPI of the monitor the window is on; the system's on Windows versions
// without per-monitor DPI.
int windowDpi(HWND hwnd);

// A system metric (SM_*) at `dpi`: on Windows versions without per-monitor
// DPI every window has the system DPI, and the metric is the system's.
int systemMetricAt(int index, int dpi);

// A described length at `dpi`: length * dpi / 96, rounded to the nearest
// pixel, halves away from zero. Each number of a place is scaled alone.
int scaledLength(int length, int dpi);
Rect scaledRect(const Rect& place, int dpi);

// The stock GUI font's face at a DPI: the stock font itself at the system's
// DPI, otherwise a font of its own made from the stock font's LOGFONT with
// the height scaled, and deleted with this object.
class GuiFont {
 public:
  GuiFont() = default;  // no font yet
  explicit GuiFont(int dpi);
  // The font given up on assignment is deleted: hand the controls the new
  // one first.

  HFONT handle() const { return owned_ ? owned_.get() : stock_; }

 private:
  HFONT stock_ = nullptr;
  GdiObject<HFONT> owned_;
};
