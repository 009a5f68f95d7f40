// The speech thread: replies queued by the engine voices, synthesised and
// played one after another.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/linux/speech/pulse_output.h"

class LinuxLibraries;

namespace espeak_speech {

// One engine voice's way out: its espeak-ng voice and its PulseAudio stream.
// Shared by the engine voice and the requests it queued; the last owner
// closes the stream.
struct VoiceChannel {
  // The speech thread's alone: the voice is chosen there, at the channel's
  // first request.
  bool voiceChosen = false;
  std::string voiceIdentifier;       // empty: espeak-ng's default voice
  PlaybackStream stream;             // the speech thread's, open while it plays
  std::atomic<bool> dropped{false};  // the engine voice is gone: speak no more
  std::atomic<bool> failed{false};   // the audio server could not be reached last time
};

struct Request {
  std::shared_ptr<VoiceChannel> channel;
  std::string gbkText;
  bool warmUpOnly = false;  // set the engine and the channel's voice up, say nothing
};

class EspeakEngine;

// The speech thread: takes requests in order and plays each to the end. The
// thread is detached and uses the queue to the end of the process: a queue
// whose thread has started is never destroyed.
class SpeechQueue {
 public:
  SpeechQueue(EspeakEngine& engine, LinuxLibraries& libraries)
      : engine_(engine), libraries_(libraries) {}
  SpeechQueue(const SpeechQueue&) = delete;
  SpeechQueue& operator=(const SpeechQueue&) = delete;

  // Starts the speech thread, once, before the first request can arrive:
  // speakAsync must never pay for it.
  void start();
  void push(Request request);
  bool waitUntilQuiet(std::chrono::milliseconds timeout);

 private:
  void run();
  // Sets the engine up and chooses the channel's voice, once; false without
  // an engine. The Mandarin dictionary is loaded by selecting the voice here.
  bool prepare(VoiceChannel& channel);
  void play(const Request& request);

  EspeakEngine& engine_;
  LinuxLibraries& libraries_;  // libpulse-simple, for the streams
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Request> requests_;
  bool busy_ = false;
  bool started_ = false;
};

}  // namespace espeak_speech
