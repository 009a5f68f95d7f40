#include "platform/win32/dpi_scaling.h"

namespace {

HFONT stockGuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Looked up at run time: Windows before 10 (1607) has none of the per-DPI
// functions, and the program must still start there.
template <typename Function>
Function user32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  FARPROC address = GetProcAddress(user32, name);
  // Through a plain function pointer: FARPROC's own signature is a lie.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

int screenLogPixels() {
  const DeviceContext screen = DeviceContext::ofClient(nullptr);
  if (screen.get() == nullptr) return kDescribedDpi;
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDescribedDpi;
}

}  // namespace

int systemDpi() {
  using DpiForSystem = UINT(WINAPI*)();
  static const auto query = user32Function<DpiForSystem>("GetDpiForSystem");
  const int dpi = query != nullptr ? static_cast<int>(query()) : 0;
  return dpi > 0 ? dpi : screenLogPixels();
}

int windowDpi(HWND hwnd) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto query = user32Function<DpiForWindow>("GetDpiForWindow");
  const int dpi = query != nullptr && hwnd != nullptr ? static_cast<int>(query(hwnd)) : 0;
  return dpi > 0 ? dpi : systemDpi();
}

int systemMetricAt(int index, int dpi) {
  using MetricForDpi = int(WINAPI*)(int, UINT);
  static const auto query = user32Function<MetricForDpi>("GetSystemMetricsForDpi");
  if (query == nullptr || dpi <= 0) return GetSystemMetrics(index);
  return query(index, static_cast<UINT>(dpi));
}

int scaledLength(int length, int dpi) { return MulDiv(length, dpi, kDescribedDpi); }

Rect scaledRect(const Rect& place, int dpi) {
  return {scaledLength(place.left, dpi), scaledLength(place.top, dpi),
          scaledLength(place.width, dpi), scaledLength(place.height, dpi)};
}

GuiFont::GuiFont(int dpi) : stock_(stockGuiFont()) {
  // Assumed: Windows makes the stock GUI font for the system DPI, not 96.
  const int madeFor = systemDpi();
  if (dpi <= 0 || dpi == madeFor) return;
  LOGFONTW font{};
  if (GetObjectW(stock_, sizeof font, &font) == 0) return;
  font.lfHeight = MulDiv(font.lfHeight, dpi, madeFor);
  font.lfWidth = MulDiv(font.lfWidth, dpi, madeFor);
  // Without a font of its own the stock one still shows every text.
  owned_ = GdiObject<HFONT>(CreateFontIndirectW(&font));
}
