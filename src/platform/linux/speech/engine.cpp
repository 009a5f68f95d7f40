#include "platform/linux/speech/engine.h"

#include <cstdint>
#include <vector>

#include "platform/linux/loading/espeak_api.h"
#include "platform/linux/loading/linux_libraries.h"

namespace espeak_speech {
namespace {

int collectSamples(short* wav, int count, espeak_EVENT* events) {
  auto* samples = static_cast<std::vector<std::int16_t>*>(events->user_data);
  if (wav != nullptr && count > 0 && samples != nullptr)
    samples->insert(samples->end(), wav, wav + count);
  return 0;
}

}  // namespace

bool EspeakEngine::ensureLocked() {
  if (!tried_) {
    tried_ = true;
    const EspeakApi* engine = libraries_.espeak();
    if (engine == nullptr) return false;
    api_ = engine;
    // espeak_ng_Initialize reports missing data through the context, where
    // espeak_Initialize would print it to stderr (or end the process): a
    // missing engine stays silent.
    engine->espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = engine->espeak_ng_Initialize(&context);
    engine->espeak_ng_ClearErrorContext(&context);
    const int rate = status == ENS_OK && engine->espeak_ng_InitializeOutput(
                                             ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) == ENS_OK
                         ? engine->espeak_ng_GetSampleRate()
                         : 0;
    if (rate > 0) {
      engine->espeak_SetSynthCallback(collectSamples);
      // A voice must load, or the data is not there.
      ready_ = engine->espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) == EE_OK;
      sampleRate_ = rate;
    }
  }
  return ready_;
}

}  // namespace espeak_speech
