// qiduo.exe: the Windows program. It reads no command line.
#include <windows.h>

#include "platform/win32/win32_program.h"
#include "platform/win32/win32_window_system.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  static Win32WindowSystem windows;
  return RunProgram(windows);
}
