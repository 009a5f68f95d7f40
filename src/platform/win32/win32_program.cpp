/*
 * Installs the Win32 implementations into the shared platform services, then runs the program from
 * StartProgram to ShutDownProgram. The fatal error presenter is set before anything else.
 */
#include "platform/win32/win32_program.h"

#include "app/start_program.h"
#include "base/fatal_error.h"
#include "base/platform_services.h"
#include "platform/win32/speech/sapi_speech.h"
#include "platform/win32/win32_services.h"

int RunProgram(WindowSystem& windows) {
  // Function statics, so the addresses stored in the services stay valid after this call returns.
  static Win32Notices notices;
  static Win32Browser browser;
  static Win32Clock clock;
  PlatformServices& services = platformServices();
  services.fatalErrorPresenter = presentFatalErrorBox;
  services.windows = &windows;
  services.notices = &notices;
  services.browser = &browser;
  services.clock = &clock;
  services.synthesizer = &sapiSpeechSynthesizer();
  services.dictation = &sapiDictationEngine();

  StartProgram();
  ShutDownProgram();
  return 0;
}
