// The Linux program with one fault built in: its windows cannot be built, so
// start-up takes the "载入启动窗口失败" path. Test-only; never installed.
#include "app/start_program.h"
#include "base/platform_services.h"
#include "platform/linux/program.h"
#include "support/unbuildable_windows.h"

int main() {
  LinuxBackend& backend = *new LinuxBackend;  // never destroyed, as in the program's main
  installLinuxPlatform(backend);
  static UnbuildableWindows windows(backend.windows);
  platformServices().windows = &windows;
  StartProgram();
  ShutDownProgram();
  return 0;
}
