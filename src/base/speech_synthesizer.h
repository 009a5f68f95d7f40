// What the program needs from the platform's text-to-speech engine.
#pragma once

#include "base/text_value.h"

// One engine voice, with the Chinese voice already chosen: SAPI's ISpVoice
// on Windows, a binding to the speech thread on Linux.
class EngineVoice {
 public:
  virtual ~EngineVoice() = default;
  // Queues the GBK text and returns at once; requests are spoken in order,
  // none cut short. True when the engine took the request.
  virtual bool speakAsync(TextValue text) = 0;
};

class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;
  // A fresh engine voice, or null when there is no engine (nothing is
  // reported). The caller gives it back with destroyEngineVoice, which does
  // not wait for speech still queued.
  virtual EngineVoice* createEngineVoice() = 0;
  virtual void destroyEngineVoice(EngineVoice* voice) = 0;
};
