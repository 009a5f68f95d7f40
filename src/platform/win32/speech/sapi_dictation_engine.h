// The SAPI dictation engine over a given maker of SAPI objects, so that
// tests can stand fakes in for the recognizer and its categories.
#pragma once

#include <memory>

#include "base/dictation_engine.h"
#include "platform/win32/speech/sapi_tokens.h"

std::unique_ptr<DictationEngine> makeSapiDictationEngine(SapiObjectFactory create);
