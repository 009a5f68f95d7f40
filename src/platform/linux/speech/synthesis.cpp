/*
 * Turns queued GBK text into espeak-ng samples: engineText rewrites numbers and readings and
 * converts to UTF-8, then synthesizeLocked selects the voice and synthesises it. Callers hold the
 * engine's lock.
 */
#include "platform/linux/speech/synthesis.h"

#include "base/text_encoding.h"
#include "platform/linux/loading/espeak_api.h"
#include "platform/linux/speech/engine.h"
#include "speech/mandarin_numbers.h"
#include "speech/mandarin_readings.h"

namespace espeak_speech {

void selectVoiceLocked(EspeakEngine& engine, const std::string& identifier) {
  const EspeakApi& api = engine.api();
  // An empty identifier never reaches espeak_SetVoiceByName; the short-circuit sends it straight
  // to the default.
  if (identifier.empty() || api.espeak_SetVoiceByName(identifier.c_str()) != EE_OK) {
    api.espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
  }
}

std::vector<std::int16_t> synthesizeLocked(EspeakEngine& engine, const std::string& identifier,
                                           const std::string& utf8) {
  std::vector<std::int16_t> samples;
  if (!engine.ensureLocked() || utf8.empty()) return samples;
  // Selected on every call: the engine's current voice is shared by all channels, and another
  // channel may have selected its own since.
  selectVoiceLocked(engine, identifier);
  // The length counts the terminating NUL.
  engine.api().espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                            espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &samples);
  return samples;
}

std::string engineText(TextValue gbkText) {
  // Numbers first: the readings' tone digits must reach the engine as digits.
  const std::string spoken = withPinyinReadings(mandarinSpeechText(gbkText));
  return gbkToUtf8(spoken.c_str());
}

}  // namespace espeak_speech
