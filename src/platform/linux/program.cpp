#include "platform/linux/program.h"

#include "base/fatal_error.h"
#include "base/platform_services.h"

void installLinuxPlatform(LinuxBackend& backend) {
  PlatformServices& services = platformServices();
  services.fatalErrorPresenter = presentFatalErrorInGtk;
  services.windows = &backend.windows;
  services.notices = &backend.notices;
  services.browser = &backend.browser;
  services.clock = &backend.clock;
  services.synthesizer = &backend.speech.synthesizer;
  // Runs alongside the toolkit's start-up, so that CreateVoice finds the
  // answer ready.
  backend.speech.readinessCheck.start();
  services.dictation = &backend.dictation;
}
