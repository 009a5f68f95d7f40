#include "platform/linux/speech/inspection.h"

#include <mutex>

#include "platform/linux/speech/engine.h"
#include "platform/linux/speech/espeak_api.h"
#include "platform/linux/speech/speech_queue.h"

namespace espeak_speech {

bool ensureEngine() {
  std::lock_guard<std::mutex> hold(engineLock());
  return ensureEngineLocked();
}

int sampleRate() {
  std::lock_guard<std::mutex> hold(engineLock());
  return ensureEngineLocked() ? engineSampleRate() : 0;
}

std::vector<ListedVoice> rankedVoices() {
  std::lock_guard<std::mutex> hold(engineLock());
  return rankedVoicesLocked();
}

std::optional<ListedVoice> chosenVoice() {
  std::lock_guard<std::mutex> hold(engineLock());
  return chosenVoiceLocked();
}

std::string phonemesOf(TextValue gbkText) {
  const std::string utf8 = engineText(gbkText);
  std::lock_guard<std::mutex> hold(engineLock());
  const std::optional<ListedVoice> chosen = chosenVoiceLocked();
  if (!ensureEngineLocked()) return {};
  selectVoiceLocked(chosen ? chosen->identifier : std::string());
  std::string phonemes;
  const void* at = utf8.c_str();
  while (at != nullptr) {
    const char* part = espeakApi()->espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
    if (part == nullptr) continue;
    if (!phonemes.empty()) phonemes += ' ';
    phonemes += part;
  }
  return phonemes;
}

std::vector<std::int16_t> synthesize(TextValue gbkText) {
  const std::string utf8 = engineText(gbkText);
  std::lock_guard<std::mutex> hold(engineLock());
  const std::optional<ListedVoice> chosen = chosenVoiceLocked();
  return synthesizeLocked(chosen ? chosen->identifier : std::string(), utf8);
}

bool waitUntilQuiet(std::chrono::milliseconds timeout) {
  return speechQueue().waitUntilQuiet(timeout);
}

}  // namespace espeak_speech
