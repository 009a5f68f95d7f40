// SpeechSynthesizer over espeak-ng (synchronous mode, so every sample passes
// through the program) and PulseAudio (libpulse-simple: a stream while there
// is speech to play, so an idle program keeps no sink awake).
//
// Nothing of it runs on the GUI thread but a wait for the start-up check:
// whether the engine's data and an audio server are there is found out on a
// thread of its own from the moment the platform is installed; the engine
// itself is set up on the speech thread when a reply becomes likely (a notice
// is shown) or, at the latest, for the first reply.
#include "platform/linux/speech/espeak_synthesizer.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/text_encoding.h"
#include "platform/linux/loading/pulse_simple_api.h"
#include "platform/linux/speech/espeak_api.h"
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
// The rate of the start-up check's stream: espeak-ng's usual one (any would do).
constexpr int kProbeRate = 22050;
// The files espeak-ng cannot start without, in its data directory.
constexpr const char* kEngineDataFiles[] = {"phontab", "phonindex", "phondata", "intonations"};
// One start-up check answers every engine voice made this long after it: the
// two of start-up, made a few ms apart.
constexpr auto kCheckAnswersFor = std::chrono::seconds(2);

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
    const EspeakApi* engine = espeakApi();
    if (engine == nullptr) return false;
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
      ready = engine->espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) == EE_OK;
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
  const espeak_VOICE** voices = espeakApi()->espeak_ListVoices(nullptr);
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
  const EspeakApi& engine = *espeakApi();  // ensureEngineLocked has loaded it
  if (identifier.empty() || engine.espeak_SetVoiceByName(identifier.c_str()) != EE_OK) {
    engine.espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
  }
}

std::vector<std::int16_t> synthesizeLocked(const std::string& identifier, const std::string& utf8) {
  std::vector<std::int16_t> samples;
  if (!ensureEngineLocked() || utf8.empty()) return samples;
  selectVoiceLocked(identifier);
  espeakApi()->espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                            espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &samples);
  return samples;
}

// Null when there is no audio server now (or no libpulse-simple).
pa_simple* openStream(int rate) {
  const PulseSimpleApi* pulse = pulseSimpleApi();
  if (pulse == nullptr) return nullptr;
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
  return pulse->pa_simple_new(nullptr, "Qiduo", PA_STREAM_PLAYBACK, nullptr, "reply", &sampleFormat,
                              nullptr, &attr, &error);
}

void closeStream(pa_simple* stream) { pulseSimpleApi()->pa_simple_free(stream); }

// The start-up check: true when espeak-ng and its data are installed and an
// audio server answers. The data is only looked for (setting the engine up
// would keep megabytes of it on the heap of a program that may never speak);
// a later failure to set it up leaves the voice as silent as no data does.
bool engineAndServerPresent() {
  const EspeakApi* engine = espeakApi();
  if (engine == nullptr) return false;
  std::string dataPath;
  {
    std::lock_guard<std::mutex> hold(engineLock());
    engine->espeak_ng_InitializePath(nullptr);
    const char* path = nullptr;
    engine->espeak_Info(&path);
    if (path != nullptr) dataPath = path;
  }
  if (dataPath.empty()) return false;
  for (const char* file : kEngineDataFiles) {
    struct stat status {};
    if (stat((dataPath + "/" + file).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return false;
    }
  }
  pa_simple* probe = openStream(kProbeRate);
  if (probe == nullptr) return false;
  closeStream(probe);
  return true;
}

// Whether this process has no thread but the calling one: only then may a
// child process it forks load libraries.
bool singleThreaded() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  int count = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(tasks);
  return count == 1;
}

// Reads the one-byte answer of a checking child process and reaps it.
bool childAnswer(pid_t child, int answerPipe) {
  char answer = 0;
  ssize_t got = 0;
  do {
    got = read(answerPipe, &answer, 1);
  } while (got < 0 && errno == EINTR);
  close(answerPipe);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return got == 1 && answer == 1;
}

// Runs the start-up check off the GUI thread and keeps its answer for the
// engine voices made soon after.
class ReadinessCheck {
 public:
  // Starts a check unless one runs or has just answered. While the process
  // has a single thread the check runs in a child process, so that none of
  // the libraries it loads (espeak-ng, and libpulse with libsndfile and its
  // codecs) stays mapped in a program that may never speak, nor takes the
  // dynamic loader's lock while the toolkit loads its modules.
  void start() {
    std::lock_guard<std::mutex> hold(lock_);
    if (running_ || freshAnswerLocked() || !singleThreaded()) {
      startLocked();
      return;
    }
    int answerPipe[2];
    if (pipe2(answerPipe, O_CLOEXEC) != 0) {
      startLocked();
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(answerPipe[0]);
      const char answer = engineAndServerPresent() ? 1 : 0;
      ssize_t written = 0;
      do {
        written = write(answerPipe[1], &answer, 1);
      } while (written < 0 && errno == EINTR);
      _exit(0);  // nothing of the parent's is flushed or destroyed twice
    }
    close(answerPipe[1]);
    if (child < 0) {
      close(answerPipe[0]);
      startLocked();
      return;
    }
    running_ = true;
    try {
      std::thread([this, child, fd = answerPipe[0]] { finish(childAnswer(child, fd)); }).detach();
    } catch (const std::system_error&) {
      running_ = false;
      finishLocked(childAnswer(child, answerPipe[0]));
    }
  }

  // The answer of the running or latest check, starting one if needed.
  bool await() {
    std::unique_lock<std::mutex> hold(lock_);
    startLocked();
    changed_.wait(hold, [this] { return !running_; });
    return present_;
  }

 private:
  bool freshAnswerLocked() const {
    return answered_ && std::chrono::steady_clock::now() - answeredAt_ < kCheckAnswersFor;
  }

  void startLocked() {
    if (running_ || freshAnswerLocked()) return;
    running_ = true;
    try {
      // Detached: the process may end while a check waits for a server.
      std::thread([this] { finish(engineAndServerPresent()); }).detach();
    } catch (const std::system_error&) {
      running_ = false;
      finishLocked(false);  // no thread to spare: no speech either
    }
  }

  void finish(bool present) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      running_ = false;
      finishLocked(present);
    }
    changed_.notify_all();
  }

  void finishLocked(bool present) {
    present_ = present;
    answered_ = true;
    answeredAt_ = std::chrono::steady_clock::now();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  bool running_ = false;
  bool answered_ = false;
  bool present_ = false;
  std::chrono::steady_clock::time_point answeredAt_;
};

ReadinessCheck& readinessCheck() {
  static auto* check = new ReadinessCheck;  // never destroyed: its thread may outlive main
  return *check;
}

// One engine voice's way out: its espeak-ng voice and its PulseAudio stream.
// Shared by the engine voice and the requests it queued; the last owner
// closes the stream.
struct VoiceChannel {
  // The speech thread's alone: the voice is chosen there, at the channel's
  // first request.
  bool voiceChosen = false;
  std::string voiceIdentifier;       // empty: espeak-ng's default voice
  pa_simple* stream = nullptr;       // the speech thread's, open while it plays
  std::atomic<bool> dropped{false};  // the engine voice is gone: speak no more
  std::atomic<bool> failed{false};   // the audio server could not be reached last time

  ~VoiceChannel() {
    if (stream != nullptr) closeStream(stream);
  }
};

struct Request {
  std::shared_ptr<VoiceChannel> channel;
  std::string gbkText;
  bool warmUpOnly = false;  // set the engine and the channel's voice up, say nothing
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
        if (!channel.dropped && pulseSimpleApi()->pa_simple_drain(channel.stream, &error) < 0) {
          channel.failed = true;
        }
        closeStream(channel.stream);
        channel.stream = nullptr;
      }
    }
  }

  // Sets the engine up and chooses the channel's voice, once; false without
  // an engine. The Mandarin dictionary is loaded by selecting the voice here.
  static bool prepare(VoiceChannel& channel) {
    std::lock_guard<std::mutex> hold(engineLock());
    if (!ensureEngineLocked()) return false;
    if (!channel.voiceChosen) {
      const std::optional<ListedVoice> chosen = chosenVoiceLocked();
      if (chosen) channel.voiceIdentifier = chosen->identifier;
      channel.voiceChosen = true;
      selectVoiceLocked(channel.voiceIdentifier);
    }
    return true;
  }

  static void play(const Request& request) {
    VoiceChannel& channel = *request.channel;
    if (channel.dropped) return;
    if (!prepare(channel)) {
      channel.failed = true;  // no engine after all: silent, as without its data
      return;
    }
    if (request.warmUpOnly) return;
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
    // The first write hands the server all it may hold ahead: playback starts
    // after kStartAfterMs, and a thread kept waiting right after that must not
    // leave it with only those few ms to play.
    std::size_t count =
        std::min(static_cast<std::size_t>(gSampleRate * kBufferAheadMs / 1000), samples.size());
    for (std::size_t at = 0; at < samples.size() && !channel.dropped;
         at += count, count = std::min(chunk, samples.size() - at)) {
      int error = 0;
      if (pulseSimpleApi()->pa_simple_write(channel.stream, samples.data() + at,
                                            count * sizeof(std::int16_t), &error) < 0) {
        // The server went away: the next reply connects afresh.
        channel.failed = true;
        closeStream(channel.stream);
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
    const char* part = espeakApi()->espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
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

SpeechSynthesizer& linuxSpeechSynthesizer() { return espeak_speech::espeakSynthesizer(); }

void startSpeechReadinessCheck() { espeak_speech::readinessCheck().start(); }

void warmUpSpeech() { espeak_speech::espeakSynthesizer().warmUp(); }
