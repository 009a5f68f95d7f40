// The Linux program with one fault built in: its windows cannot be built, so
// start-up takes the "载入启动窗口失败" path. Test-only; never installed.
#include "app/start_program.h"
#include "base/platform_services.h"
#include "base/window_system.h"
#include "platform/linux/program.h"

namespace {

// The real window system in every respect but createWindow.
class UnbuildableWindows final : public WindowSystem {
 public:
  explicit UnbuildableWindows(WindowSystem& real) : real_(real) {}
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

int main() {
  LinuxBackend& backend = *new LinuxBackend;  // never destroyed, as in the program's main
  installLinuxPlatform(backend);
  static UnbuildableWindows windows(backend.windows);
  platformServices().windows = &windows;
  StartProgram();
  ShutDownProgram();
  return 0;
}
