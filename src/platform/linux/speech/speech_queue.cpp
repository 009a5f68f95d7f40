#include "platform/linux/speech/speech_queue.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "platform/linux/speech/engine.h"
#include "platform/linux/speech/pulse_output.h"
#include "platform/linux/speech/synthesis.h"
#include "platform/linux/speech/voice_ranking.h"

namespace espeak_speech {
namespace {

// Samples handed to PulseAudio per write; the speech thread checks between
// writes whether the voice is still wanted.
constexpr int kWriteChunkMs = 20;

}  // namespace

void SpeechQueue::start() {
  std::lock_guard<std::mutex> hold(lock_);
  if (started_) return;
  started_ = true;
  // Detached: the program may end while a reply is playing, and nothing
  // waits for it. The queue lives as long as the process.
  std::thread([this] { run(); }).detach();
}

void SpeechQueue::push(Request request) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();
}

bool SpeechQueue::waitUntilQuiet(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, timeout, [this] { return requests_.empty() && !busy_; });
}

void SpeechQueue::run() {
  // A batch thread does not preempt the thread that wakes it, so the GUI
  // thread's speak returns before synthesis takes the CPU.
  sched_param normal{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> hold(lock_);
      busy_ = false;
      changed_.notify_all();
      changed_.wait(hold, [this] { return !requests_.empty(); });
      request = std::move(requests_.front());
      requests_.pop_front();
      busy_ = true;
    }
    play(request);
    bool last = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      last = requests_.empty();
    }
    // Let the end of the last reply play out before the thread calls itself
    // quiet, then close the stream until there is more to say.
    VoiceChannel& channel = *request.channel;
    if (last && channel.stream.isOpen()) {
      if (!channel.dropped && !channel.stream.drain()) channel.failed = true;
      channel.stream.close();
    }
  }
}

bool SpeechQueue::prepare(VoiceChannel& channel) {
  std::lock_guard<std::mutex> hold(engine_.lock());
  if (!engine_.ensureLocked()) return false;
  if (!channel.voiceChosen) {
    const std::optional<ListedVoice> chosen = chosenVoiceLocked(engine_);
    if (chosen) channel.voiceIdentifier = chosen->identifier;
    channel.voiceChosen = true;
    selectVoiceLocked(engine_, channel.voiceIdentifier);
  }
  return true;
}

void SpeechQueue::play(const Request& request) {
  VoiceChannel& channel = *request.channel;
  if (channel.dropped) return;
  if (!prepare(channel)) {
    channel.failed = true;  // no engine after all: silent, as without its data
    return;
  }
  if (request.warmUpOnly) return;
  const int sampleRate = engine_.sampleRate();
  if (!channel.stream.isOpen()) {
    channel.stream = PlaybackStream(libraries_, sampleRate);
    channel.failed = !channel.stream.isOpen();
    if (channel.failed) return;  // no audio server now: this reply is not heard
  }
  const std::string utf8 = engineText(request.gbkText.c_str());
  std::vector<std::int16_t> samples;
  {
    std::lock_guard<std::mutex> hold(engine_.lock());
    samples = synthesizeLocked(engine_, channel.voiceIdentifier, utf8);
  }
  const std::size_t chunk = static_cast<std::size_t>(sampleRate * kWriteChunkMs / 1000);
  // The first write hands the server all it may hold ahead: playback starts
  // after kStartAfterMs, and a thread kept waiting right after that must not
  // leave it with only those few ms to play.
  std::size_t count =
      std::min(static_cast<std::size_t>(sampleRate * kBufferAheadMs / 1000), samples.size());
  for (std::size_t at = 0; at < samples.size() && !channel.dropped;
       at += count, count = std::min(chunk, samples.size() - at)) {
    if (!channel.stream.write(samples.data() + at, count)) {
      // The server went away: the next reply connects afresh.
      channel.failed = true;
      channel.stream.close();
      return;
    }
  }
}

}  // namespace espeak_speech
