/*
 * Puts the backend's services into the process-wide platformServices() record, runs the program
 * from start to shutdown, then empties the record so nothing outlives the backend.
 */
#include "platform/win32/program.h"

#include "app/start_program.h"
#include "base/fatal_error.h"
#include "base/platform_services.h"

int RunProgram(Win32Backend& backend, WindowSystem& windows) {
  PlatformServices& services = platformServices();
  services.fatalErrorPresenter = presentFatalErrorBox;
  services.windows = &windows;
  services.notices = &backend.notices;
  services.browser = &backend.browser;
  services.clock = &backend.clock;
  services.synthesizer = &backend.speech;
  services.dictation = &backend.dictation;

  // ShutDownProgram runs only after StartProgram has returned.
  StartProgram();
  ShutDownProgram();
  // The backend goes with the caller's frame: nothing may reach it after.
  services = PlatformServices{};
  return 0;
}
