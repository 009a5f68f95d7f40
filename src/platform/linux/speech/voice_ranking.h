// Which of espeak-ng's voices the program speaks with.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace espeak_speech {

class EspeakEngine;

struct ListedVoice {
  std::string name;        // UTF-8, as espeak-ng lists it
  std::string identifier;  // file under espeak-ng-data/voices, e.g. "sit/cmn-Latn-pinyin"
};

// espeak-ng's voices, ranked: the Mandarin voice that reads hanzi correctly
// ("cmn-latn-pinyin") first, the rest in espeak-ng's order. Empty without an
// engine. Sets the engine up if needed.
std::vector<ListedVoice> rankedVoicesLocked(EspeakEngine& engine);
// The first ranked voice whose name names Chinese; none means espeak-ng's
// default voice.
std::optional<ListedVoice> chosenVoiceLocked(EspeakEngine& engine);

}  // namespace espeak_speech
