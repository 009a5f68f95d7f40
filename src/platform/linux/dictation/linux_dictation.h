// Dictation on Linux: pocketsphinx listening to the default PulseAudio
// source. The one entry point the Linux start-up puts into
// platformServices().dictation.
#pragma once

#include "base/dictation_engine.h"

DictationEngine& linuxDictationEngine();
