// qiduo_fault_injection.exe: the Windows program whose start window can never
// be created, so the tests can see start-up's fatal path end to end.
#include <windows.h>

#include "platform/win32/program.h"
#include "support/unbuildable_windows.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Win32Backend backend;
  UnbuildableWindows windows(backend.windows);
  return RunProgram(backend, windows);
}
