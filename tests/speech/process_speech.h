// The test program's speech backend. One per process, as in the program:
// espeak-ng's state is the process's. Never destroyed, as the program's is
// not: the speech thread may still use it while the process exits.
#pragma once

#include "platform/linux/speech/linux_speech.h"

inline LinuxSpeech& processSpeech() {
  static auto* speech = new LinuxSpeech;
  return *speech;
}
