#include "platform/linux/speech/voice_ranking.h"

#include <strings.h>

#include <cstring>

#include "base/text_encoding.h"
#include "platform/linux/loading/espeak_api.h"
#include "platform/linux/speech/engine.h"
#include "speech/voice_selection.h"

namespace espeak_speech {
namespace {

// The one voice of espeak-ng 1.51 that reads hanzi as Mandarin; its
// "latin as English" sibling, listed first, reads hanzi as English pinyin.
constexpr char kPinyinLanguage[] = "cmn-latn-pinyin";

bool hasLanguage(const espeak_VOICE& voice, const char* language) {
  // languages: (priority byte, NUL-terminated name) pairs, ended by a 0 priority.
  const char* at = voice.languages;
  while (at != nullptr && *at != 0) {
    const char* name = at + 1;
    if (strcasecmp(name, language) == 0) return true;
    at = name + std::strlen(name) + 1;
  }
  return false;
}

}  // namespace

std::vector<ListedVoice> rankedVoicesLocked(EspeakEngine& engine) {
  std::vector<ListedVoice> ranked;
  if (!engine.ensureLocked()) return ranked;
  const espeak_VOICE** voices = engine.api().espeak_ListVoices(nullptr);
  std::vector<ListedVoice> rest;
  for (const espeak_VOICE** v = voices; v != nullptr && *v != nullptr; ++v) {
    ListedVoice listed{(*v)->name != nullptr ? (*v)->name : "",
                       (*v)->identifier != nullptr ? (*v)->identifier : ""};
    (hasLanguage(**v, kPinyinLanguage) ? ranked : rest).push_back(std::move(listed));
  }
  ranked.insert(ranked.end(), rest.begin(), rest.end());
  return ranked;
}

std::optional<ListedVoice> chosenVoiceLocked(EspeakEngine& engine) {
  const std::vector<ListedVoice> ranked = rankedVoicesLocked(engine);
  std::vector<std::string> descriptions;
  descriptions.reserve(ranked.size());
  for (const ListedVoice& v : ranked) descriptions.push_back(utf8ToGbk(v.name));
  const std::optional<std::size_t> index = chooseChineseVoice(descriptions);
  if (!index) return std::nullopt;
  return ranked[*index];
}

}  // namespace espeak_speech
