#include "platform/linux/linux_platform.h"

#include "base/fatal_error.h"
#include "base/platform_services.h"
#include "platform/linux/dictation/linux_dictation.h"
#include "platform/linux/gtk_dialogs.h"
#include "platform/linux/gtk_window_system.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/speech/espeak_synthesizer.h"

void installLinuxPlatform() {
  static GtkWindowSystem windows;
  static GtkNoticePresenter notices(windows);
  static GioWebBrowser browser;
  static LocalClock clock;

  PlatformServices& services = platformServices();
  services.fatalErrorPresenter = presentFatalErrorInGtk;
  services.windows = &windows;
  services.notices = &notices;
  services.browser = &browser;
  services.clock = &clock;
  services.synthesizer = &linuxSpeechSynthesizer();
  // Runs alongside the toolkit's start-up, so that CreateVoice finds the
  // answer ready.
  startSpeechReadinessCheck();
  services.dictation = &linuxDictationEngine();
}
