// qiduo.exe at a high DPI, seen from outside by a per-monitor aware driver:
// the manifest asks for per-monitor awareness, the window and its controls
// are the 96-dpi layout scaled, every caption fits its button in the stock
// GUI font at that DPI, and WM_DPICHANGED lays the window out again.
//
//   qiduo_dpi_test.exe QIDUO.EXE DPI
//
// DPI is the prefix's LogPixels; the driver checks that it is in force. The
// pixels expected at each DPI are those of dpi_support.h's table.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dpi_support.h"
#include "driver_program.h"
#include "driver_support.h"
#include "expected_texts.h"

namespace {

int gFailures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++gFailures;
}

void checkEqual(long actual, long expected, const std::string& what) {
  check(actual == expected,
        what + " = " + std::to_string(actual) + " (expected " + std::to_string(expected) + ")");
}

template <typename Function>
Function systemFunction(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(handle, name)));
}

using dpi_layout::kControls;
using dpi_layout::screenDpi;

// The stock GUI font's face at the table's height, as the program is to use
// it. The program's own font cannot be read from here (under Wine WM_GETFONT
// gives another process nothing), so its effect is checked instead: the edit
// box's text line is as high as this font's.
class FontAt {
 public:
  explicit FontAt(long height) {
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = height;
    font.lfWidth = 0;  // the stock font's: the face's own widths (checked in wmain)
    handle_ = CreateFontIndirectW(&font);
  }
  FontAt(const FontAt&) = delete;
  FontAt& operator=(const FontAt&) = delete;
  ~FontAt() { DeleteObject(handle_); }
  HFONT handle() const { return handle_; }

 private:
  HFONT handle_;
};

class ScreenDc {
 public:
  explicit ScreenDc(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font)) {}
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  ~ScreenDc() {
    SelectObject(dc_, old_);
    ReleaseDC(nullptr, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// Every rectangle the table's; every caption whole; the edit box's line as
// high as the font's.
void checkLayout(HWND window, const dpi_layout::Layout& layout, const RECT& expectedOuter) {
  const std::string at = " at " + std::to_string(layout.dpi) + " dpi";
  RECT outer{};
  GetWindowRect(window, &outer);
  check(EqualRect(&outer, &expectedOuter) != 0,
        "window " + rectText(outer) + at + " (expected " + rectText(expectedOuter) + ")");

  const FontAt font(layout.fontHeight);
  const ScreenDc dc(font.handle());
  for (int i = 0; i < dpi_layout::kControlCount; ++i) {
    const dpi_layout::Described& described = kControls[i];
    const std::string name = described.name + at;
    HWND control = driver::childOfClass(window, described.windowClass, described.caption);
    check(control != nullptr, name + " found");
    if (control == nullptr) continue;
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    const RECT expected = dpi_layout::rectOf(layout.controls[i]);
    check(EqualRect(&place, &expected) != 0,
          name + " " + rectText(place) + " (expected " + rectText(expected) + ")");

    if (described.caption != nullptr) {
      const dpi_layout::CaptionFit fit =
          dpi_layout::captionFit(dc.get(), control, described.caption, layout.dpi);
      check(fit.fits(), name + " caption " + std::to_string(fit.text.cx) + "x" +
                            std::to_string(fit.text.cy) + " fits its content area " +
                            std::to_string(fit.content.cx) + "x" + std::to_string(fit.content.cy));
    } else if (lstrcmpiW(described.windowClass, L"Edit") == 0) {
      SIZE w{};
      GetTextExtentPoint32W(dc.get(), L"W", 1, &w);
      RECT client{};
      GetClientRect(control, &client);
      checkEqual(client.bottom, w.cy, name + " text line height (that of the table's font)");
    }
  }
}

RECT centredOuter(const dpi_layout::Layout& layout) {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - layout.windowWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - layout.windowHeight) / 2;
  return {left, top, left + layout.windowWidth, top + layout.windowHeight};
}

// Windows sends WM_DPICHANGED with a RECT in the receiving process; so does
// the driver, in memory it writes there.
bool sendDpiChanged(HANDLE process, HWND window, int dpi, const RECT& suggested) {
  void* remote =
      VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote == nullptr) return false;
  bool sent = WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) != 0;
  DWORD_PTR result = 0;
  sent = sent && SendMessageTimeoutW(window, WM_DPICHANGED,
                                     MAKEWPARAM(static_cast<WORD>(dpi), static_cast<WORD>(dpi)),
                                     reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 10000,
                                     &result) != 0;
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return sent;
}

void checkManifest(const std::wstring& program) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = program.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE context = CreateActCtxW(&request);
  check(context != INVALID_HANDLE_VALUE, "the program's manifest is read");
  if (context == INVALID_HANDLE_VALUE) return;
  struct Setting {
    const wchar_t* space;
    const wchar_t* name;
    const wchar_t* value;
  };
  const Setting settings[] = {
      {L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
       L"PerMonitorV2, PerMonitor"},
      {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware", L"true/pm"},
  };
  for (const Setting& setting : settings) {
    wchar_t value[128] = {};
    SIZE_T written = 0;
    const BOOL found =
        QueryActCtxSettingsW(0, context, setting.space, setting.name, value, 128, &written);
    check(found != 0 && std::wstring(value) == setting.value,
          "manifest " + driver::ascii(setting.name) + " = " + driver::ascii(value));
  }
  ReleaseActCtx(context);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qiduo_dpi_test QIDUO.EXE DPI\n");
    return 2;
  }
  const std::wstring program = driver::windowsPath(argv[1]);
  const int dpi = _wtoi(argv[2]);

  // The driver reads physical pixels: it must be per-monitor aware itself.
  using SetContext = BOOL(WINAPI*)(HANDLE);
  using GetContext = HANDLE(WINAPI*)();
  using AwarenessOf = int(WINAPI*)(HANDLE);
  const auto setContext =
      systemFunction<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext");
  const auto threadContext =
      systemFunction<GetContext>(L"user32.dll", "GetThreadDpiAwarenessContext");
  const auto awarenessOf =
      systemFunction<AwarenessOf>(L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
  if (setContext != nullptr) setContext(reinterpret_cast<HANDLE>(-4));  // PerMonitorV2
  const bool perMonitor = threadContext != nullptr && awarenessOf != nullptr &&
                          awarenessOf(threadContext()) == 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
  check(perMonitor, "the driver is per-monitor DPI aware");
  checkEqual(screenDpi(), dpi, "the screen's LOGPIXELSY");
  if (!perMonitor || screenDpi() != dpi) return 1;
  const dpi_layout::Layout* layout = dpi_layout::layoutAt(dpi);
  check(layout != nullptr, "the table has the pixels for " + std::to_string(dpi) + " dpi");
  if (layout == nullptr) return 1;
  // The table's font heights start from Wine's stock font at this DPI.
  LOGFONTW stock{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
  checkEqual(stock.lfHeight, layout->fontHeight, "the stock GUI font's lfHeight");
  checkEqual(stock.lfWidth, 0, "the stock GUI font's lfWidth");

  checkManifest(program);

  // Not waited for to be idle for input: the checks wait for its window.
  const driver::Program qiduo(program, 0);
  if (!qiduo.started()) {
    check(false, "qiduo.exe started");
    return 1;
  }
  const HWND window = qiduo.waitForWindow(expected_texts::kMainWindowClass, 20000);
  check(window != nullptr, "the main window is shown");
  if (window != nullptr) {
    checkLayout(window, *layout, centredOuter(*layout));

    // Moved to a monitor of another DPI, and back: each time the window
    // takes the suggested rectangle and lays its controls out again.
    const int otherDpi = dpi == 192 ? 120 : 192;
    RECT outer{};
    GetWindowRect(window, &outer);
    for (const int newDpi : {otherDpi, dpi}) {
      const dpi_layout::Layout& moved = *dpi_layout::layoutAt(newDpi);
      const RECT suggested{outer.left + 8, outer.top + 8, outer.left + 8 + moved.windowWidth,
                           outer.top + 8 + moved.windowHeight};
      check(sendDpiChanged(qiduo.handle(), window, newDpi, suggested),
            "WM_DPICHANGED to " + std::to_string(newDpi) + " dpi delivered");
      checkLayout(window, moved, suggested);
      outer = suggested;
    }
  }

  // Esc-free shutdown: a close request, then a bounded wait.
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  const bool ended = qiduo.waitForExit(10000, &exitCode);
  check(ended && exitCode == 0, "the program ends with 0 after a close request");
  std::printf("%s\n", gFailures == 0 ? "PASS" : "FAILED");
  return gFailures == 0 ? 0 : 1;
}
