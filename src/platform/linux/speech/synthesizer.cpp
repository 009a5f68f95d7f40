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

#include <string>

#include "platform/linux/speech/readiness_check.h"
#include "platform/linux/speech/speech_queue.h"

namespace espeak_speech {
namespace {

class EspeakEngineVoice : public EngineVoice {
 public:
  EspeakEngineVoice(std::shared_ptr<VoiceChannel> channel, SpeechQueue& queue)
      : channel_(std::move(channel)), queue_(queue) {}
  ~EspeakEngineVoice() override { channel_->dropped = true; }
  EspeakEngineVoice(const EspeakEngineVoice&) = delete;
  EspeakEngineVoice& operator=(const EspeakEngineVoice&) = delete;

  // Queued even while the audio server is away, so that speech comes back
  // with it; false tells that the last reply could not be played.
  bool speakAsync(TextValue text) override {
    if (text != nullptr && *text != '\0') queue_.push(Request{channel_, text});
    return !channel_->failed;
  }

 private:
  std::shared_ptr<VoiceChannel> channel_;
  SpeechQueue& queue_;
};

}  // namespace

// No engine data or no audio server: no engine voice, and the Voice stays
// silent. The stream is opened when there is something to say.
//
// The first engine voice, made by CreateVoice before the window, does not
// wait for the start-up check: start-up replaces it before anything is said
// (OnMainWindowCreated resets the Voice once the window exists), and that
// voice takes the check's answer, by then long found. Were the first one used
// all the same, it would be as silent without an engine or a server as no
// voice is.
EngineVoice* EspeakSynthesizer::createEngineVoice() {
  bool first = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    first = !madeOne_;
    madeOne_ = true;
  }
  if (first) {
    readinessCheck_.start();
  } else if (!readinessCheck_.await()) {
    return nullptr;
  }
  auto channel = std::make_shared<VoiceChannel>();
  queue_.start();
  {
    std::lock_guard<std::mutex> hold(lock_);
    current_ = channel;
  }
  return new EspeakEngineVoice(std::move(channel), queue_);
}

// Queued speech of the voice is dropped, not waited for; the speech thread
// closes the stream when it lets go of it.
void EspeakSynthesizer::destroyEngineVoice(EngineVoice* voice) { delete voice; }

void EspeakSynthesizer::warmUp() {
  std::shared_ptr<VoiceChannel> channel;
  {
    std::lock_guard<std::mutex> hold(lock_);
    channel = current_.lock();
  }
  // Without a voice nothing will be said: the engine is left alone.
  if (channel != nullptr && !channel->dropped) {
    queue_.push(Request{std::move(channel), std::string(), true});
  }
}

}  // namespace espeak_speech
