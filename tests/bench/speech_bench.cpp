// How fast the Linux Voice answers: the time speak() takes to return, and the
// time from the call to the first sound at PulseAudio's sink. Run it with
// run-speech-bench.sh, which gives it a private server with a null sink.
//   qiduo_speech_bench              a warm engine: 15 replies, 2000 calls
//   qiduo_speech_bench first MS     the first reply of this fresh process,
//                                   after a notice up for MS ms
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "base/gbk_literals.h"
#include "base/platform_services.h"
#include "base/speech_synthesizer.h"
#include "platform/linux/speech/inspection.h"
#include "platform/linux/speech/linux_speech.h"
#include "speech/voice.h"

namespace {

using Steady = std::chrono::steady_clock;

// One per process, as in the program, and never destroyed: the speech thread
// may still use it while the process exits.
LinuxSpeech& processSpeech() {
  static auto* speech = new LinuxSpeech(*new LinuxLibraries);
  return *speech;
}

double micros(Steady::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// Reads the sink's monitor in 5 ms blocks and notes when sound first arrives
// after being armed.
class SinkListener {
 public:
  explicit SinkListener(int rate) : rate_(rate) {
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = static_cast<std::uint32_t>(rate);
    sampleFormat.channels = 1;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(rate / 200) * 2;
    int error = 0;
    stream_ = pa_simple_new(nullptr, "speech bench", PA_STREAM_RECORD, "speaker.monitor",
                            "listener", &sampleFormat, nullptr, &attr, &error);
    if (stream_ == nullptr) {
      std::fprintf(stderr, "cannot record speaker.monitor: %s\n", pa_strerror(error));
      std::exit(2);
    }
    thread_ = std::thread([this] { run(); });
  }
  ~SinkListener() {
    stop_ = true;
    thread_.join();
    pa_simple_free(stream_);
  }
  SinkListener(const SinkListener&) = delete;
  SinkListener& operator=(const SinkListener&) = delete;

  void arm() {
    heardAt_ = Steady::time_point();
    armed_ = true;
  }
  // The moment of the first loud sample since arm(), or nothing within the timeout.
  bool waitForSound(Steady::time_point& at, std::chrono::milliseconds timeout) {
    const Steady::time_point until = Steady::now() + timeout;
    while (armed_ && Steady::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (armed_) return false;
    at = heardAt_;
    return true;
  }

 private:
  void run() {
    std::vector<std::int16_t> block(static_cast<std::size_t>(rate_ / 200));
    while (!stop_) {
      int error = 0;
      if (pa_simple_read(stream_, block.data(), block.size() * sizeof(std::int16_t), &error) < 0)
        return;
      const Steady::time_point readAt = Steady::now();
      if (!armed_) continue;
      // The moment the block arrived: an upper bound, as the sample itself
      // was rendered up to one block earlier.
      const bool loud = std::any_of(block.begin(), block.end(), [](std::int16_t sample) {
        return sample > kLoud || sample < -kLoud;
      });
      if (loud) {
        heardAt_ = readAt;
        armed_ = false;
      }
    }
  }

  static constexpr std::int16_t kLoud = 200;
  int rate_;
  pa_simple* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> armed_{false};
  Steady::time_point heardAt_;
};

// The first reply of a fresh process, as the program makes it: the start-up
// check begun as the platform is installed, the Voice made and reset, a
// notice shown (which starts the engine's set-up kWarmUpAfterNoticeMs after
// it is drawn) and dismissed after noticeMs, then the reply. Prints the call
// to first sound.
int firstReply(int noticeMs) {
  SinkListener listener(22050);  // espeak-ng's rate; not asked, so the engine stays cold
  platformServices().synthesizer = &processSpeech().synthesizer;
  processSpeech().readinessCheck.start();
  CreateVoice();
  OnMainWindowCreated();
  Voice& voice = *programVoice();
  if (voice.binding == nullptr) {
    std::fprintf(stderr, "the Voice is Empty: no audio server or no espeak-ng data\n");
    return 2;
  }
  if (noticeMs > kWarmUpAfterNoticeMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kWarmUpAfterNoticeMs));
    processSpeech().synthesizer.warmUp();
    std::this_thread::sleep_for(std::chrono::milliseconds(noticeMs - kWarmUpAfterNoticeMs));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(noticeMs));
  }
  listener.arm();
  const Steady::time_point called = Steady::now();
  if (!speak(voice, 0, gbk::kReplyName)) {
    std::printf("speak returned false\n");
    return 1;
  }
  Steady::time_point heard;
  if (!listener.waitForSound(heard, std::chrono::seconds(5))) {
    std::printf("no sound within 5 s\n");
    return 1;
  }
  std::printf("notice_ms=%d first_reply_ms=%.1f\n", noticeMs, micros(heard - called) / 1000);
  espeak_speech::waitUntilQuiet(processSpeech(), std::chrono::seconds(10));
  ReleaseVoice();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "first") == 0) return firstReply(std::atoi(argv[2]));
  platformServices().synthesizer = &processSpeech().synthesizer;

  const Steady::time_point beforeCreate = Steady::now();
  CreateVoice();
  const Steady::time_point afterCreate = Steady::now();
  OnMainWindowCreated();
  const Steady::time_point afterReset = Steady::now();
  Voice& voice = *programVoice();
  if (voice.binding == nullptr) {
    std::fprintf(stderr, "the Voice is Empty: no audio server or no espeak-ng data\n");
    return 2;
  }
  const auto chosen = espeak_speech::chosenVoice(processSpeech());
  std::printf("voice: %s (%s)\n", chosen ? chosen->name.c_str() : "espeak-ng default",
              chosen ? chosen->identifier.c_str() : "-");
  std::printf("CreateVoice: %.1f ms, reset: %.1f ms\n", micros(afterCreate - beforeCreate) / 1000,
              micros(afterReset - afterCreate) / 1000);

  // Call to first sound: one reply at a time, the sink quiet before each.
  SinkListener listener(espeak_speech::sampleRate(processSpeech()));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<double> firstSound;
  std::vector<double> idleCallToReturn;  // the speech thread waiting for work
  for (int trial = 0; trial < 15; ++trial) {
    espeak_speech::waitUntilQuiet(processSpeech(), std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    listener.arm();
    const Steady::time_point called = Steady::now();
    const bool accepted = speak(voice, 0, gbk::kReplyName);
    idleCallToReturn.push_back(micros(Steady::now() - called));
    if (!accepted) {
      std::printf("trial %d: speak returned false\n", trial);
      continue;
    }
    Steady::time_point heard;
    if (!listener.waitForSound(heard, std::chrono::seconds(5))) {
      std::printf("trial %d: no sound within 5 s\n", trial);
      continue;
    }
    firstSound.push_back(micros(heard - called) / 1000);
  }
  espeak_speech::waitUntilQuiet(processSpeech(), std::chrono::seconds(10));

  // Call to return: many requests in a row while the first is being spoken;
  // the rest are dropped with the engine voice.
  std::vector<double> callToReturn;
  constexpr int kCalls = 2000;
  int accepted = 0;
  for (int i = 0; i < kCalls; ++i) {
    const Steady::time_point called = Steady::now();
    accepted += speak(voice, 0, gbk::kReplyOk) ? 1 : 0;
    callToReturn.push_back(micros(Steady::now() - called));
  }
  const Steady::time_point releasing = Steady::now();
  ReleaseVoice();
  const double releaseMs = micros(Steady::now() - releasing) / 1000;

  std::printf(
      "speak call to return, %d calls in a row (%d accepted): median %.2f us, p99 %.2f us, max "
      "%.2f us\n",
      kCalls, accepted, percentile(callToReturn, 0.5), percentile(callToReturn, 0.99),
      *std::max_element(callToReturn.begin(), callToReturn.end()));
  std::printf("speak call to return, speech thread idle (%zu calls): median %.2f us, max %.2f us\n",
              idleCallToReturn.size(), percentile(idleCallToReturn, 0.5),
              *std::max_element(idleCallToReturn.begin(), idleCallToReturn.end()));
  if (!firstSound.empty()) {
    std::printf(
        "speak call to first sound at the sink, at most (%zu replies): median %.1f ms, min %.1f "
        "ms, max %.1f ms\n",
        firstSound.size(), percentile(firstSound, 0.5),
        *std::min_element(firstSound.begin(), firstSound.end()),
        *std::max_element(firstSound.begin(), firstSound.end()));
  }
  std::printf("ReleaseVoice with %d requests queued: %.2f ms\n", kCalls - 1, releaseMs);
  return firstSound.empty() || accepted != kCalls ? 1 : 0;
}
