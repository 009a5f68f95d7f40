// The SAPI speech synthesizer over a given maker of SAPI objects, so that
// tests can stand a fake in for the engine voice.
#pragma once

#include <memory>

#include "base/speech_synthesizer.h"
#include "platform/win32/speech/sapi_tokens.h"

std::unique_ptr<SpeechSynthesizer> makeSapiSpeechSynthesizer(SapiObjectFactory create);
