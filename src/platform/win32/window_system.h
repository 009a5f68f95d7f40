// The Win32 windowing layer: builds windows from their descriptions, runs
// the message loop with the window's own keys, and reads controls' texts.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "base/window_system.h"
#include "platform/win32/dpi_scaling.h"
#include "platform/win32/handles.h"
#include "platform/win32/recognition_window.h"

class Win32WindowSystem : public WindowSystem {
 public:
  // `recognitionWindow` becomes the window of every speech recognition control.
  explicit Win32WindowSystem(Win32RecognitionWindow& recognitionWindow)
      : recognitionWindow_(recognitionWindow) {}
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;
  ~Win32WindowSystem() override;

  void preparePlatform() override;
  void shutDownPlatform() override;
  bool createWindow(const WindowDescription& window) override;
  bool windowExists(std::uint32_t window) const override;
  void showWindow(std::uint32_t window) override;
  void runEventLoop() override;
  TextValue readControlText(std::uint32_t window, std::uint32_t control) override;
  ControlInstances* controlInstances(std::uint32_t window) override;

  struct LoadedWindow {
    Win32WindowSystem* system = nullptr;  // the window procedure's way back
    const WindowDescription* description = nullptr;
    HWND handle = nullptr;
    std::vector<HWND> controls;  // parallel to description->controls
    HWND rememberedFocus = nullptr;
    int dpi = kDescribedDpi;  // what the window and its controls are laid out for
    GuiFont font;             // the controls' font at that DPI
    // Kept until the controls' destroyed events have run (WM_DESTROY).
    ControlInstances instances;
  };

 private:
  static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(LoadedWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
  bool handleWindowKey(const MSG& msg);
  bool registerClasses();
  void focusControl(LoadedWindow& window, std::uint32_t control);
  void rememberFocus(LoadedWindow& window);
  void restoreFocus(LoadedWindow& window);
  LoadedWindow* findWindow(std::uint32_t identity);
  const LoadedWindow* findWindow(std::uint32_t identity) const;
  LoadedWindow* findWindowOf(HWND hwnd);
  std::uint32_t controlIdentity(const LoadedWindow& window, HWND control) const;
  HWND controlHandle(const LoadedWindow& window, std::uint32_t control) const;
  void forgetWindow(HWND handle);

  Win32RecognitionWindow& recognitionWindow_;
  // Declared in the order they must outlive each other: OLE goes last,
  // after the icons, which go after the classes and windows that show them.
  OleInitialization ole_;
  IconHandle bigIcon_;
  IconHandle smallIcon_;
  WindowClass windowClass_;
  WindowClass speechRecoClass_;
  std::vector<std::unique_ptr<LoadedWindow>> windows_;
  bool loopRequested_ = false;
};
