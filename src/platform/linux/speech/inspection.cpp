/*
 * Gives the tests and the benchmark the backend's decisions, each holding the engine's lock for
 * the whole query so that it cannot interleave with the speech thread's use of espeak-ng. The
 * voice ranking, the voice choice and synthesis are done by the shared Locked helpers. The text is
 * converted outside the lock. waitUntilQuiet touches only the queue.
 */
#include "platform/linux/speech/inspection.h"

#include <mutex>

#include "platform/linux/loading/espeak_api.h"

namespace espeak_speech {

bool ensureEngine(LinuxSpeech& speech) {
  std::lock_guard<std::mutex> hold(speech.engine.lock());
  return speech.engine.ensureLocked();
}

int sampleRate(LinuxSpeech& speech) {
  std::lock_guard<std::mutex> hold(speech.engine.lock());
  // Gives 0 when espeak-ng cannot be set up.
  return speech.engine.ensureLocked() ? speech.engine.sampleRate() : 0;
}

std::vector<ListedVoice> rankedVoices(LinuxSpeech& speech) {
  std::lock_guard<std::mutex> hold(speech.engine.lock());
  return rankedVoicesLocked(speech.engine);
}

std::optional<ListedVoice> chosenVoice(LinuxSpeech& speech) {
  std::lock_guard<std::mutex> hold(speech.engine.lock());
  return chosenVoiceLocked(speech.engine);
}

std::string phonemesOf(LinuxSpeech& speech, TextValue gbkText) {
  // Converted before locking, so the lock covers only engine work.
  const std::string utf8 = engineText(gbkText);
  std::lock_guard<std::mutex> hold(speech.engine.lock());
  const std::optional<ListedVoice> chosen = chosenVoiceLocked(speech.engine);
  // With no engine the chosen voice is empty too, and nothing is produced.
  if (!speech.engine.ensureLocked()) return {};
  // An empty identifier goes in when no voice was chosen.
  selectVoiceLocked(speech.engine, chosen ? chosen->identifier : std::string());
  std::string phonemes;
  const void* at = utf8.c_str();
  // espeak_TextToPhonemes handles one clause per call, moves at past it, and sets at to null at
  // the end of the text; the clauses are joined with spaces.
  while (at != nullptr) {
    const char* part = speech.engine.api().espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
    if (part == nullptr) continue;
    if (!phonemes.empty()) phonemes += ' ';
    phonemes += part;
  }
  return phonemes;
}

std::vector<std::int16_t> synthesize(LinuxSpeech& speech, TextValue gbkText) {
  const std::string utf8 = engineText(gbkText);
  std::lock_guard<std::mutex> hold(speech.engine.lock());
  const std::optional<ListedVoice> chosen = chosenVoiceLocked(speech.engine);
  return synthesizeLocked(speech.engine, chosen ? chosen->identifier : std::string(), utf8);
}

bool waitUntilQuiet(LinuxSpeech& speech, std::chrono::milliseconds timeout) {
  // Does not take the engine's lock.
  return speech.queue.waitUntilQuiet(timeout);
}

}  // namespace espeak_speech
