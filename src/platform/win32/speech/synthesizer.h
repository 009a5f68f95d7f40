// SpeechSynthesizer over SAPI's ISpVoice, given the maker of SAPI objects
// (tests stand a fake in for the engine voice).
#pragma once

#include "base/speech_synthesizer.h"
#include "platform/win32/sapi/tokens.h"

class SapiSpeechSynthesizer final : public SpeechSynthesizer {
 public:
  explicit SapiSpeechSynthesizer(SapiObjectFactory create) : create_(create) {}

  EngineVoice* createEngineVoice() override;
  void destroyEngineVoice(EngineVoice* voice) override;

 private:
  SapiObjectFactory create_;
};
