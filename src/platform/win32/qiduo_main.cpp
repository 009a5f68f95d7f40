// qiduo.exe: the Windows program. It reads no command line.
#include <windows.h>

#include "platform/win32/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Win32Backend backend;
  return RunProgram(backend, backend.windows);
}
