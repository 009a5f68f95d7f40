// The test program's speech backend and the libraries it loads espeak-ng and
// libpulse-simple with. One of each per process, as in the program:
// espeak-ng's state is the process's. Never destroyed, as the program's are
// not: the speech thread may still use them while the process exits.
#pragma once

#include "platform/linux/speech/linux_speech.h"

inline LinuxLibraries& processLibraries() {
  static auto* libraries = new LinuxLibraries;
  return *libraries;
}

inline LinuxSpeech& processSpeech() {
  static auto* speech = new LinuxSpeech(processLibraries());
  return *speech;
}
