// Speech output on Linux: espeak-ng synthesises on a speech thread of the
// program's own, which plays the samples through PulseAudio.
#pragma once

#include <memory>
#include <mutex>

#include "base/speech_synthesizer.h"

namespace espeak_speech {

class ReadinessCheck;
class SpeechQueue;
struct VoiceChannel;

class EspeakSynthesizer final : public SpeechSynthesizer {
 public:
  EspeakSynthesizer(ReadinessCheck& readinessCheck, SpeechQueue& queue)
      : readinessCheck_(readinessCheck), queue_(queue) {}
  EspeakSynthesizer(const EspeakSynthesizer&) = delete;
  EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

  EngineVoice* createEngineVoice() override;
  void destroyEngineVoice(EngineVoice* voice) override;

  // A reply is likely soon (a notice is up): the speech thread sets the
  // engine and the current engine voice up now, so the reply is not kept
  // waiting for it. Returns at once; does nothing while the Voice has no
  // engine voice.
  void warmUp();

 private:
  ReadinessCheck& readinessCheck_;
  SpeechQueue& queue_;
  std::mutex lock_;
  bool madeOne_ = false;                 // an engine voice has been made
  std::weak_ptr<VoiceChannel> current_;  // the latest engine voice's channel
};

}  // namespace espeak_speech

// A notice asks for the warm-up this long after its first frame: setting the
// engine up takes a core for tens of ms, which the display server needs to
// show the notice, and a reader takes far longer than this to close it.
constexpr int kWarmUpAfterNoticeMs = 100;
