#include "app/start_program.h"

#include "app/main_window.h"
#include "base/exit_routines.h"
#include "base/fatal_error.h"
#include "base/gbk_literals.h"
#include "base/platform_services.h"
#include "base/window_system.h"
#include "speech/voice.h"

int StartProgram() {
  WindowSystem& windows = *platformServices().windows;
  windows.preparePlatform();
  const WindowDescription& mainWindow = mainWindowDescription();
  if (!isValidWindowDescription(mainWindow)) fatalRuntimeError(gbk::kWindowDataUnreadable, 0);

  CreateVoice();
  registerExitRoutine(ReleaseVoice);
  if (!loadStartWindow(windows, mainWindow)) fatalRuntimeError(gbk::kStartWindowFailed, 0);
  windows.runEventLoop();
  return 0;
}

void ShutDownProgram() {
  runExitRoutines();
  platformServices().windows->shutDownPlatform();
}
