// qiduo_fault_injection.exe: the Windows program whose start window can never
// be created, so the tests can see start-up's fatal path end to end.
#include <windows.h>

#include "platform/win32/program.h"

namespace {

class WindowCreationFails : public WindowSystem {
 public:
  explicit WindowCreationFails(WindowSystem& real) : real_(real) {}
  void preparePlatform() override { real_.preparePlatform(); }
  void shutDownPlatform() override { real_.shutDownPlatform(); }
  bool createWindow(const WindowDescription&) override { return false; }
  bool windowExists(std::uint32_t window) const override { return real_.windowExists(window); }
  void showWindow(std::uint32_t window) override { real_.showWindow(window); }
  void runEventLoop() override { real_.runEventLoop(); }
  TextValue readControlText(std::uint32_t window, std::uint32_t control) override {
    return real_.readControlText(window, control);
  }

 private:
  WindowSystem& real_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Win32Backend backend;
  WindowCreationFails windows(backend.windows);
  return RunProgram(backend, windows);
}
