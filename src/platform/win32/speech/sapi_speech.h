// The Windows speech services: SAPI 5 text-to-speech and dictation through
// COM. Start-up puts these into platformServices().
#pragma once

#include "base/dictation_engine.h"
#include "base/speech_synthesizer.h"

SpeechSynthesizer& sapiSpeechSynthesizer();
DictationEngine& sapiDictationEngine();
