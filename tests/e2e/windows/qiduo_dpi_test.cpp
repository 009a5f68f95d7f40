// qiduo.exe at a high DPI, seen from outside by a per-monitor aware driver:
// the manifest asks for per-monitor awareness, the window and its controls
// are the 96-dpi layout scaled, every caption fits its button in the stock
// GUI font at that DPI, and WM_DPICHANGED lays the window out again.
//
//   qiduo_dpi_test.exe QIDUO.EXE DPI
//
// DPI is the prefix's LogPixels; the driver checks that it is in force.
// Rounding: each described number (left, top, width, height) is scaled alone,
// n * dpi / 96 rounded to the nearest pixel with halves away from zero.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver_support.h"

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

int scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }

// The described layout, in 96-dpi pixels, in the parent's client area.
struct Described {
  const char* name;
  const wchar_t* windowClass;
  const wchar_t* caption;  // a button's; null for the others
  int left, top, width, height;
};
const Described kControls[] = {
    {"edit box", L"Edit", nullptr, 120, 16, 240, 40},
    {"OK button", L"Button", L"\u786e\u5b9a", 208, 104, 104, 48},
    {"recognition button", L"Button", L"\u8bed\u97f3\u8bc6\u522b", 336, 88, 56, 32},
    {"recognition control", L"QiduoSpeechReco", nullptr, 416, 96, 48, 40},
};
constexpr int kWindowWidth = 532;
constexpr int kWindowHeight = 250;

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The stock GUI font's face at `dpi`, as the program is to use it. The
// program's own font cannot be read from here (under Wine WM_GETFONT gives
// another process nothing), so its effect is checked instead: the edit box's
// text line is as high as this font's.
class FontAt {
 public:
  explicit FontAt(int dpi) {
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, dpi, screenDpi());
    font.lfWidth = MulDiv(font.lfWidth, dpi, screenDpi());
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

HWND childOf(HWND parent, const Described& described) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (lstrcmpiW(driver::windowClassName(child).c_str(), described.windowClass) != 0) continue;
    wchar_t text[64] = {};
    GetWindowTextW(child, text, 64);
    if (described.caption == nullptr || std::wstring(text) == described.caption) return child;
  }
  return nullptr;
}

std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// Every rectangle the described one scaled; every caption whole; the edit
// box's line as high as the font's.
void checkLayout(HWND window, int dpi, const RECT& expectedOuter) {
  const std::string at = " at " + std::to_string(dpi) + " dpi";
  RECT outer{};
  GetWindowRect(window, &outer);
  check(EqualRect(&outer, &expectedOuter) != 0,
        "window " + rectText(outer) + at + " (expected " + rectText(expectedOuter) + ")");

  const FontAt font(dpi);
  const ScreenDc dc(font.handle());
  for (const Described& described : kControls) {
    const std::string name = described.name + at;
    HWND control = childOf(window, described);
    check(control != nullptr, name + " found");
    if (control == nullptr) continue;
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    const RECT expected{scaled(described.left, dpi), scaled(described.top, dpi),
                        scaled(described.left, dpi) + scaled(described.width, dpi),
                        scaled(described.top, dpi) + scaled(described.height, dpi)};
    check(EqualRect(&place, &expected) != 0,
          name + " " + rectText(place) + " (expected " + rectText(expected) + ")");

    if (described.caption != nullptr) {
      // A push button draws a raised edge and lays its caption out inside
      // it as DrawText does with DT_WORDBREAK | DT_CENTER.
      RECT content{};
      GetClientRect(control, &content);
      InflateRect(&content, -scaled(GetSystemMetrics(SM_CXEDGE), dpi),
                  -scaled(GetSystemMetrics(SM_CYEDGE), dpi));
      RECT text = content;
      DrawTextW(dc.get(), described.caption, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
      check(text.right - text.left <= content.right - content.left &&
                text.bottom - text.top <= content.bottom - content.top,
            name + " caption " + std::to_string(text.right - text.left) + "x" +
                std::to_string(text.bottom - text.top) + " fits its content area " +
                std::to_string(content.right - content.left) + "x" +
                std::to_string(content.bottom - content.top));
    } else if (lstrcmpiW(described.windowClass, L"Edit") == 0) {
      SIZE w{};
      GetTextExtentPoint32W(dc.get(), L"W", 1, &w);
      RECT client{};
      GetClientRect(control, &client);
      checkEqual(client.bottom, w.cy, name + " text line height (that of the scaled font)");
    }
  }
}

RECT centredOuter(int dpi) {
  const int width = scaled(kWindowWidth, dpi);
  const int height = scaled(kWindowHeight, dpi);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  return {left, top, left + width, top + height};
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

  checkManifest(program);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    check(false, "qiduo.exe started");
    return 1;
  }
  HWND window = nullptr;
  driver::waitUntil(
      [&] {
        window = driver::visibleWindowOf(process.dwProcessId, L"QiduoWindow");
        return window != nullptr;
      },
      20000);
  check(window != nullptr, "the main window is shown");
  if (window != nullptr) {
    checkLayout(window, dpi, centredOuter(dpi));

    // Moved to a monitor of another DPI, and back: each time the window
    // takes the suggested rectangle and lays its controls out again.
    const int otherDpi = dpi == 192 ? 120 : 192;
    RECT outer{};
    GetWindowRect(window, &outer);
    for (const int newDpi : {otherDpi, dpi}) {
      const RECT suggested{outer.left + 8, outer.top + 8,
                           outer.left + 8 + scaled(kWindowWidth, newDpi),
                           outer.top + 8 + scaled(kWindowHeight, newDpi)};
      check(sendDpiChanged(process.hProcess, window, newDpi, suggested),
            "WM_DPICHANGED to " + std::to_string(newDpi) + " dpi delivered");
      checkLayout(window, newDpi, suggested);
      outer = suggested;
    }
  }

  // Esc-free shutdown: a close request, then a bounded wait.
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &exitCode) != 0;
  check(ended && exitCode == 0, "the program ends with 0 after a close request");
  if (!ended) TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%s\n", gFailures == 0 ? "PASS" : "FAILED");
  return gFailures == 0 ? 0 : 1;
}
