#include "platform/linux/dictation/decode_loop.h"

#include "platform/linux/loading/linux_libraries.h"
#include "platform/linux/loading/pocketsphinx_api.h"

namespace {

// 50 ms: short enough that a stop request is seen promptly.
constexpr std::size_t kChunkSamples = kDictationSampleRate / 20;

}  // namespace

Decoder::Decoder(LinuxLibraries& libraries, const AcousticModel& model)
    : api_(libraries.pocketsphinx()) {
  if (api_ == nullptr) return;  // no pocketsphinx: nothing is ever heard
  cmd_ln_t* config = api_->cmd_ln_init(nullptr, api_->ps_args(), TRUE, "-hmm", model.hmm.c_str(),
                                       "-lm", model.lm.c_str(), "-dict", model.dict.c_str(),
                                       "-logfn", "/dev/null", nullptr);
  if (config == nullptr) return;
  decoder_ = api_->ps_init(config);
  api_->cmd_ln_free_r(config);  // the decoder keeps its own reference
}

Decoder::~Decoder() {
  if (decoder_ != nullptr) api_->ps_free(decoder_);  // an open utterance is freed with it
}

bool Decoder::beginUtterance() {
  if (decoder_ == nullptr) return false;
  endUtterance();
  open_ = api_->ps_start_utt(decoder_) >= 0;
  return open_;
}

void Decoder::process(const std::int16_t* samples, std::size_t count) {
  if (open_) api_->ps_process_raw(decoder_, samples, count, FALSE, FALSE);
}

bool Decoder::inSpeech() const { return open_ && api_->ps_get_in_speech(decoder_) != 0; }

std::string Decoder::endUtterance() {
  if (!open_) return {};
  open_ = false;
  api_->ps_end_utt(decoder_);
  const char* hypothesis = api_->ps_get_hyp(decoder_, nullptr);
  return hypothesis != nullptr ? hypothesis : "";
}

void decodeUtterances(Decoder& decoder, AudioSource& source, const std::atomic<bool>& stop,
                      const std::function<void(const std::string&)>& onUtterance) {
  if (!decoder.beginUtterance()) return;
  std::int16_t samples[kChunkSamples];
  bool heardSpeech = false;
  while (!stop.load()) {
    const long count = source.read(samples, kChunkSamples);
    if (count < 0) return;
    const bool atEnd = count == 0;
    if (!atEnd) decoder.process(samples, static_cast<std::size_t>(count));
    const bool speaking = !atEnd && decoder.inSpeech();
    if (speaking) heardSpeech = true;
    if (heardSpeech && !speaking) {  // a pause, or the end of the audio, closes the utterance
      const std::string heard = decoder.endUtterance();
      if (!heard.empty()) onUtterance(heard);
      if (atEnd || !decoder.beginUtterance()) return;
      heardSpeech = false;
    }
    if (atEnd) return;
  }
}
