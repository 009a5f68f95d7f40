// SpeechSynthesizer over espeak-ng (synchronous mode, so every sample passes
// through the program) and PulseAudio (libpulse-simple: a stream while there
// is speech to play, so an idle program keeps no sink awake).
#include "platform/linux/speech/espeak_synthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sched.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "base/text_encoding.h"
#include "speech/mandarin_numbers.h"
#include "speech/mandarin_readings.h"
#include "speech/voice_selection.h"

namespace espeak_speech {
namespace {

// The one voice of espeak-ng 1.51 that reads hanzi as Mandarin; its
// "latin as English" sibling, listed first, reads hanzi as English pinyin.
constexpr char kPinyinLanguage[] = "cmn-latn-pinyin";
// Playback starts once this much audio is with the server, so a reply is
// heard soon after it is asked for...
constexpr int kStartAfterMs = 20;
// ...and the server may hold this much ahead, so a busy machine that keeps
// the speech thread waiting does not break the reply up. Dropping a voice
// still silences it at once: its stream is closed.
constexpr int kBufferAheadMs = 300;
// Samples handed to PulseAudio per write; the speech thread checks between
// writes whether the voice is still wanted.
constexpr int kWriteChunkMs = 20;

// espeak-ng keeps global state: every call into it holds this lock.
// Never destroyed: the speech thread may still hold it while the process exits.
std::mutex& engineLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

int gSampleRate = 0;  // written once under the engine lock

int collectSamples(short* wav, int count, espeak_EVENT* events) {
  auto* samples = static_cast<std::vector<std::int16_t>*>(events->user_data);
  if (wav != nullptr && count > 0 && samples != nullptr)
    samples->insert(samples->end(), wav, wav + count);
  return 0;
}

bool ensureEngineLocked() {
  static bool tried = false;
  static bool ready = false;
  if (!tried) {
    tried = true;
    // espeak_ng_Initialize reports missing data through the context, where
    // espeak_Initialize would print it to stderr (or end the process): a
    // missing engine stays silent.
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    const int rate = status == ENS_OK && espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0,
                                                                    nullptr) == ENS_OK
                         ? espeak_ng_GetSampleRate()
                         : 0;
    if (rate > 0) {
      espeak_SetSynthCallback(collectSamples);
      // A voice must load, or the data is not there.
      ready = espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) == EE_OK;
      gSampleRate = rate;
    }
  }
  return ready;
}

bool hasLanguage(const espeak_VOICE& voice, const char* language) {
  // languages: (priority byte, NUL-terminated name) pairs, ended by a 0 priority.
  const char* at = voice.languages;
  while (at != nullptr && *at != 0) {
    const char* name = at + 1;
    if (strcasecmp(name, language) == 0) return true;
    at = name + std::strlen(name) + 1;
  }
  return false;
}

std::vector<ListedVoice> rankedVoicesLocked() {
  std::vector<ListedVoice> ranked;
  if (!ensureEngineLocked()) return ranked;
  const espeak_VOICE** voices = espeak_ListVoices(nullptr);
  std::vector<ListedVoice> rest;
  for (const espeak_VOICE** v = voices; v != nullptr && *v != nullptr; ++v) {
    ListedVoice listed{(*v)->name != nullptr ? (*v)->name : "",
                       (*v)->identifier != nullptr ? (*v)->identifier : ""};
    (hasLanguage(**v, kPinyinLanguage) ? ranked : rest).push_back(std::move(listed));
  }
  ranked.insert(ranked.end(), rest.begin(), rest.end());
  return ranked;
}

std::optional<ListedVoice> chosenVoiceLocked() {
  const std::vector<ListedVoice> ranked = rankedVoicesLocked();
  std::vector<std::string> descriptions;
  descriptions.reserve(ranked.size());
  for (const ListedVoice& v : ranked) descriptions.push_back(utf8ToGbk(v.name));
  const std::optional<std::size_t> index = chooseChineseVoice(descriptions);
  if (!index) return std::nullopt;
  return ranked[*index];
}

void selectVoiceLocked(const std::string& identifier) {
  if (identifier.empty() || espeak_SetVoiceByName(identifier.c_str()) != EE_OK) {
    espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
  }
}

std::vector<std::int16_t> synthesizeLocked(const std::string& identifier, const std::string& utf8) {
  std::vector<std::int16_t> samples;
  if (!ensureEngineLocked() || utf8.empty()) return samples;
  selectVoiceLocked(identifier);
  espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
               espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &samples);
  return samples;
}

pa_simple* openStream(int rate) {
  pa_sample_spec sampleFormat{};
  sampleFormat.format = PA_SAMPLE_S16LE;
  sampleFormat.rate = static_cast<std::uint32_t>(rate);
  sampleFormat.channels = 1;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  const auto bytesFor = [rate](int ms) {
    return static_cast<std::uint32_t>(rate * ms / 1000) *
           static_cast<std::uint32_t>(sizeof(std::int16_t));
  };
  attr.tlength = bytesFor(kBufferAheadMs);
  attr.prebuf = bytesFor(kStartAfterMs);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  return pa_simple_new(nullptr, "Qiduo", PA_STREAM_PLAYBACK, nullptr, "reply", &sampleFormat,
                       nullptr, &attr, &error);
}

// One engine voice's way out: its espeak-ng voice and its PulseAudio stream.
// Shared by the engine voice and the requests it queued; the last owner
// closes the stream.
struct VoiceChannel {
  std::string voiceIdentifier;       // empty: espeak-ng's default voice
  pa_simple* stream = nullptr;       // the speech thread's, open while it plays
  std::atomic<bool> dropped{false};  // the engine voice is gone: speak no more
  std::atomic<bool> failed{false};   // the audio server could not be reached last time

  ~VoiceChannel() {
    if (stream != nullptr) pa_simple_free(stream);
  }
};

struct Request {
  std::shared_ptr<VoiceChannel> channel;
  std::string gbkText;
};

// The speech thread: takes requests in order and plays each to the end.
class SpeechQueue {
 public:
  // Starts the speech thread, once, before the first request can arrive:
  // speakAsync must never pay for it.
  void start() {
    std::lock_guard<std::mutex> hold(lock_);
    if (started_) return;
    started_ = true;
    // Detached: the program may end while a reply is playing, and nothing
    // waits for it. The queue lives as long as the process.
    std::thread([this] { run(); }).detach();
  }

  void push(Request request) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(std::move(request));
    }
    changed_.notify_all();
  }

  bool waitUntilQuiet(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [this] { return requests_.empty() && !busy_; });
  }

 private:
  void run() {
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
      if (last && channel.stream != nullptr) {
        int error = 0;
        if (!channel.dropped && pa_simple_drain(channel.stream, &error) < 0) channel.failed = true;
        pa_simple_free(channel.stream);
        channel.stream = nullptr;
      }
    }
  }

  static void play(const Request& request) {
    VoiceChannel& channel = *request.channel;
    if (channel.dropped) return;
    if (channel.stream == nullptr) {
      channel.stream = openStream(gSampleRate);
      channel.failed = channel.stream == nullptr;
      if (channel.failed) return;  // no audio server now: this reply is not heard
    }
    const std::string utf8 = engineText(request.gbkText.c_str());
    std::vector<std::int16_t> samples;
    {
      std::lock_guard<std::mutex> hold(engineLock());
      samples = synthesizeLocked(channel.voiceIdentifier, utf8);
    }
    const std::size_t chunk = static_cast<std::size_t>(gSampleRate * kWriteChunkMs / 1000);
    for (std::size_t at = 0; at < samples.size() && !channel.dropped; at += chunk) {
      const std::size_t count = std::min(chunk, samples.size() - at);
      int error = 0;
      if (pa_simple_write(channel.stream, samples.data() + at, count * sizeof(std::int16_t),
                          &error) < 0) {
        // The server went away: the next reply connects afresh.
        channel.failed = true;
        pa_simple_free(channel.stream);
        channel.stream = nullptr;
        return;
      }
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Request> requests_;
  bool busy_ = false;
  bool started_ = false;
};

SpeechQueue& speechQueue() {
  static auto* queue = new SpeechQueue;  // never destroyed: the speech thread may outlive main
  return *queue;
}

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
  EngineVoice* createEngineVoice() override {
    auto channel = std::make_shared<VoiceChannel>();
    int rate = 0;
    {
      std::lock_guard<std::mutex> hold(engineLock());
      if (!ensureEngineLocked()) return nullptr;
      const std::optional<ListedVoice> chosen = chosenVoiceLocked();
      if (chosen) channel->voiceIdentifier = chosen->identifier;
      rate = gSampleRate;
    }
    // No audio server: no engine voice, and the Voice stays silent. The
    // stream is opened again when there is something to say.
    pa_simple* probe = openStream(rate);
    if (probe == nullptr) return nullptr;
    pa_simple_free(probe);
    speechQueue().start();
    return new EspeakEngineVoice(std::move(channel));
  }

  // Queued speech of the voice is dropped, not waited for; the speech thread
  // closes the stream when it lets go of it.
  void destroyEngineVoice(EngineVoice* voice) override { delete voice; }
};

}  // namespace

bool ensureEngine() {
  std::lock_guard<std::mutex> hold(engineLock());
  return ensureEngineLocked();
}

int sampleRate() {
  std::lock_guard<std::mutex> hold(engineLock());
  return ensureEngineLocked() ? gSampleRate : 0;
}

std::vector<ListedVoice> rankedVoices() {
  std::lock_guard<std::mutex> hold(engineLock());
  return rankedVoicesLocked();
}

std::optional<ListedVoice> chosenVoice() {
  std::lock_guard<std::mutex> hold(engineLock());
  return chosenVoiceLocked();
}

std::string engineText(TextValue gbkText) {
  // Numbers first: the readings' tone digits must reach the engine as digits.
  const std::string spoken = withPinyinReadings(mandarinSpeechText(gbkText));
  return gbkToUtf8(spoken.c_str());
}

std::string phonemesOf(TextValue gbkText) {
  const std::string utf8 = engineText(gbkText);
  std::lock_guard<std::mutex> hold(engineLock());
  const std::optional<ListedVoice> chosen = chosenVoiceLocked();
  if (!ensureEngineLocked()) return {};
  selectVoiceLocked(chosen ? chosen->identifier : std::string());
  std::string phonemes;
  const void* at = utf8.c_str();
  while (at != nullptr) {
    const char* part = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
    if (part == nullptr) continue;
    if (!phonemes.empty()) phonemes += ' ';
    phonemes += part;
  }
  return phonemes;
}

std::vector<std::int16_t> synthesize(TextValue gbkText) {
  const std::string utf8 = engineText(gbkText);
  std::lock_guard<std::mutex> hold(engineLock());
  const std::optional<ListedVoice> chosen = chosenVoiceLocked();
  return synthesizeLocked(chosen ? chosen->identifier : std::string(), utf8);
}

bool waitUntilQuiet(std::chrono::milliseconds timeout) {
  return speechQueue().waitUntilQuiet(timeout);
}

}  // namespace espeak_speech

SpeechSynthesizer& linuxSpeechSynthesizer() {
  static auto* synthesizer = new espeak_speech::EspeakSynthesizer;
  return *synthesizer;
}
