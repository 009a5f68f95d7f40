// Text into samples with espeak-ng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text_value.h"

namespace espeak_speech {

class EspeakEngine;

// Makes the voice espeak-ng's current one; an empty identifier, or one that
// does not load, means espeak-ng's default voice. The engine must be set up.
void selectVoiceLocked(EspeakEngine& engine, const std::string& identifier);

// The samples the voice makes for the UTF-8 text (mono, signed 16 bit, at the
// engine's sample rate); none without an engine.
std::vector<std::int16_t> synthesizeLocked(EspeakEngine& engine, const std::string& identifier,
                                           const std::string& utf8);

// The text exactly as it is handed to the engine: numbers in Chinese
// numerals, words the voice would mistone in pinyin, UTF-8.
std::string engineText(TextValue gbkText);

}  // namespace espeak_speech
