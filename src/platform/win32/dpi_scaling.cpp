#include "platform/win32/dpi_scaling.h"

#include <utility>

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
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kDescribedDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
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

GuiFont::GuiFont(int dpi) : handle_(stockGuiFont()) {
  // Assumed: Windows makes the stock GUI font for the system DPI, not 96.
  const int madeFor = systemDpi();
  if (dpi <= 0 || dpi == madeFor) return;
  LOGFONTW font{};
  if (GetObjectW(handle_, sizeof font, &font) == 0) return;
  font.lfHeight = MulDiv(font.lfHeight, dpi, madeFor);
  font.lfWidth = MulDiv(font.lfWidth, dpi, madeFor);
  HFONT scaled = CreateFontIndirectW(&font);
  // Without a font of its own the stock one still shows every text.
  if (scaled == nullptr) return;
  handle_ = scaled;
  owned_ = true;
}

GuiFont::GuiFont(GuiFont&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), owned_(std::exchange(other.owned_, false)) {}

GuiFont& GuiFont::operator=(GuiFont&& other) noexcept {
  if (this != &other) {
    release();
    handle_ = std::exchange(other.handle_, nullptr);
    owned_ = std::exchange(other.owned_, false);
  }
  return *this;
}

GuiFont::~GuiFont() { release(); }

void GuiFont::release() {
  if (owned_) DeleteObject(handle_);
  handle_ = nullptr;
  owned_ = false;
}
