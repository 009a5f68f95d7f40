// The Linux backend: every part of the platform the program runs on, in one
// object that the program's start-up makes and hands to platformServices().
#pragma once

#include "platform/linux/browser.h"
#include "platform/linux/clock.h"
#include "platform/linux/dictation/linux_dictation.h"
#include "platform/linux/loading/linux_libraries.h"
#include "platform/linux/notices.h"
#include "platform/linux/speech/linux_speech.h"
#include "platform/linux/window_system.h"

// Made once per process. Its speech threads are detached and may outlive
// main: once installed, it is never destroyed.
struct LinuxBackend {
  LinuxBackend() = default;
  LinuxBackend(const LinuxBackend&) = delete;
  LinuxBackend& operator=(const LinuxBackend&) = delete;

  // espeak-ng, libpulse-simple and pocketsphinx, each opened when speech or
  // dictation first needs it; made before the parts that load with it.
  LinuxLibraries libraries;
  GtkWindowSystem windows;
  LinuxSpeech speech{libraries};
  GtkNoticePresenter notices{windows, speech.synthesizer};
  GioWebBrowser browser;
  LocalClock clock;
  LinuxDictation dictation{libraries};
};

// Fills platformServices() with the backend's parts, installs the GTK error
// box and starts the speech start-up check.
void installLinuxPlatform(LinuxBackend& backend);
