// SpeechSynthesizer over espeak-ng (synchronous mode, so every sample passes
// through the program) and PulseAudio (libpulse-simple: a stream while there
// is speech to play, so an idle program keeps no sink awake).
//
// Nothing of it runs on the GUI thread but a wait for the start-up check:
// whether the engine's data and an audio server are there is found out on a
// thread of its own from the moment the platform is installed; the engine
// itself is set up on the speech thread when a reply becomes likely (a notice
// is shown) or, at the latest, for the first reply.
#include "platform/linux/speech/synthesizer.h"

#include <memory>
#include <mutex>
#include <string>

#include "platform/linux/speech/readiness_check.h"
#include "platform/linux/speech/speech_queue.h"

namespace espeak_speech {
namespace {

class EspeakEngineVoice : public EngineVoice {
 public:
  explicit EspeakEngineVoice(std::shared_ptr<VoiceChannel> channel)
      : channel_(std::move(channel)) {}
  ~EspeakEngineVoice() override { channel_->dropped = true; }
  EspeakEngineVoice(const EspeakEngineVoice&) = delete;
  EspeakEngineVoice& operator=(const EspeakEngineVoice&) = delete;

  // Queued even while the audio server is away, so that speech comes back
  // with it; false tells that the last reply could not be played.
  bool speakAsync(TextValue text) override {
    if (text != nullptr && *text != '\0') speechQueue().push(Request{channel_, text});
    return !channel_->failed;
  }

 private:
  std::shared_ptr<VoiceChannel> channel_;
};

class EspeakSynthesizer : public SpeechSynthesizer {
 public:
  // No engine data or no audio server: no engine voice, and the Voice stays
  // silent. The stream is opened when there is something to say.
  //
  // The first engine voice, made by CreateVoice before the window, does not
  // wait for the start-up check: start-up replaces it before anything is
  // said (OnMainWindowCreated resets the Voice once the window exists), and
  // that voice takes the check's answer, by then long found. Were the first
  // one used all the same, it would be as silent without an engine or a
  // server as no voice is.
  EngineVoice* createEngineVoice() override {
    bool first = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      first = !madeOne_;
      madeOne_ = true;
    }
    if (first) {
      readinessCheck().start();
    } else if (!readinessCheck().await()) {
      return nullptr;
    }
    auto channel = std::make_shared<VoiceChannel>();
    speechQueue().start();
    {
      std::lock_guard<std::mutex> hold(lock_);
      current_ = channel;
    }
    return new EspeakEngineVoice(std::move(channel));
  }

  // Queued speech of the voice is dropped, not waited for; the speech thread
  // closes the stream when it lets go of it.
  void destroyEngineVoice(EngineVoice* voice) override { delete voice; }

  void warmUp() {
    std::shared_ptr<VoiceChannel> channel;
    {
      std::lock_guard<std::mutex> hold(lock_);
      channel = current_.lock();
    }
    // Without a voice nothing will be said: the engine is left alone.
    if (channel != nullptr && !channel->dropped) {
      speechQueue().push(Request{std::move(channel), std::string(), true});
    }
  }

 private:
  std::mutex lock_;
  bool madeOne_ = false;                 // an engine voice has been made
  std::weak_ptr<VoiceChannel> current_;  // the latest engine voice's channel
};

EspeakSynthesizer& espeakSynthesizer() {
  static auto* synthesizer = new EspeakSynthesizer;
  return *synthesizer;
}

}  // namespace
}  // namespace espeak_speech

SpeechSynthesizer& linuxSpeechSynthesizer() { return espeak_speech::espeakSynthesizer(); }

void startSpeechReadinessCheck() { espeak_speech::readinessCheck().start(); }

void warmUpSpeech() { espeak_speech::espeakSynthesizer().warmUp(); }
