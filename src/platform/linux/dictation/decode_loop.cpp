#include "platform/linux/dictation/decode_loop.h"

#include <pocketsphinx.h>

namespace {

// 50 ms: short enough that a stop request is seen promptly.
constexpr std::size_t kChunkSamples = kDictationSampleRate / 20;

void report(ps_decoder_t* ps, const std::function<void(const std::string&)>& onUtterance) {
  const char* hypothesis = ps_get_hyp(ps, nullptr);
  if (hypothesis != nullptr && *hypothesis != '\0') onUtterance(hypothesis);
}

}  // namespace

Decoder::Decoder(const AcousticModel& model) {
  cmd_ln_t* config =
      cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.hmm.c_str(), "-lm", model.lm.c_str(),
                  "-dict", model.dict.c_str(), "-logfn", "/dev/null", nullptr);
  if (config == nullptr) return;
  decoder_ = ps_init(config);
  cmd_ln_free_r(config);  // the decoder keeps its own reference
}

Decoder::~Decoder() {
  if (decoder_ != nullptr) ps_free(decoder_);
}

void decodeUtterances(const Decoder& decoder, AudioSource& source, const std::atomic<bool>& stop,
                      const std::function<void(const std::string&)>& onUtterance) {
  ps_decoder_t* ps = decoder.get();
  if (ps == nullptr || ps_start_utt(ps) < 0) return;
  std::int16_t samples[kChunkSamples];
  bool inSpeech = false;
  while (!stop.load()) {
    const long count = source.read(samples, kChunkSamples);
    if (count < 0) break;
    if (count == 0) {  // end of the audio: what was heard so far counts
      ps_end_utt(ps);
      if (inSpeech) report(ps, onUtterance);
      return;
    }
    ps_process_raw(ps, samples, static_cast<std::size_t>(count), FALSE, FALSE);
    const bool speaking = ps_get_in_speech(ps) != 0;
    if (speaking) inSpeech = true;
    if (!speaking && inSpeech) {
      ps_end_utt(ps);
      report(ps, onUtterance);
      if (ps_start_utt(ps) < 0) return;
      inSpeech = false;
    }
  }
  ps_end_utt(ps);
}
