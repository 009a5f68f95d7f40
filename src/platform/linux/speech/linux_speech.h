// The speech part of the Linux backend: espeak-ng, the start-up check, the
// speech thread and the synthesizer the program speaks through.
#pragma once

#include "platform/linux/loading/linux_libraries.h"
#include "platform/linux/speech/engine.h"
#include "platform/linux/speech/readiness_check.h"
#include "platform/linux/speech/speech_queue.h"
#include "platform/linux/speech/synthesizer.h"

// One per process (espeak-ng's state is the process's). The start-up check
// and the speech thread are detached and use it to the end: once either has
// started it is never destroyed. Loads espeak-ng and libpulse-simple with the
// libraries it is given, which outlive it.
struct LinuxSpeech {
  explicit LinuxSpeech(LinuxLibraries& libraries)
      : engine(libraries), readinessCheck(engine, libraries), queue(engine, libraries) {}
  LinuxSpeech(const LinuxSpeech&) = delete;
  LinuxSpeech& operator=(const LinuxSpeech&) = delete;

  espeak_speech::EspeakEngine engine;
  // Finds out, off the GUI thread, whether the engine's data and an audio
  // server are there: the answer the engine voices of start-up wait for.
  // Started as early as possible, so that it is ready by the time they are
  // made.
  espeak_speech::ReadinessCheck readinessCheck;
  espeak_speech::SpeechQueue queue;
  espeak_speech::EspeakSynthesizer synthesizer{readinessCheck, queue};
};
