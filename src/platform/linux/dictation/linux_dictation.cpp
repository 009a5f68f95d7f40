// The Linux DictationEngine. start() opens the capture stream on the GUI
// thread (a few ms; no audio server or no model -> null at once) and hands it
// to a worker thread of the session's own, which loads the decoder (~0.5 s)
// and decodes; utterances come back to the GUI thread through the default
// GLib main context, converted to GBK. stop() returns within ~200 ms.
#include "platform/linux/dictation/linux_dictation.h"

#include <glib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "base/text_encoding.h"
#include "platform/linux/dictation/decode_loop.h"
#include "platform/linux/loading/linux_libraries.h"
#include "platform/linux/loading/pulse_simple_api.h"

namespace {

constexpr auto kStopWait = std::chrono::milliseconds(150);

// What the GUI thread and the worker share. `sink` is only touched on the GUI
// thread; it is cleared when the session stops, so late utterances are dropped.
struct SessionState {
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable finishedChanged;
  bool finished = false;
  RecognitionSink* sink = nullptr;
};

struct Utterance {
  std::shared_ptr<SessionState> state;
  std::string utf8;
};

gboolean deliverUtterance(gpointer data) {
  const auto* utterance = static_cast<const Utterance*>(data);
  RecognitionSink* sink = utterance->state->sink;
  if (sink != nullptr) {
    const std::string gbk = utf8ToGbk(utterance->utf8);
    TextValue text = copyToText(gbk.data(), gbk.size());
    sink->onRecognized(text);  // the sink releases the text
  }
  return G_SOURCE_REMOVE;
}

void freeUtterance(gpointer data) { delete static_cast<Utterance*>(data); }

class PulseSource : public AudioSource {
 public:
  PulseSource(const PulseSimpleApi& pulse, pa_simple* stream) : pulse_(pulse), stream_(stream) {}
  long read(std::int16_t* samples, std::size_t count) override {
    int error = 0;
    if (pulse_.pa_simple_read(stream_, samples, count * sizeof *samples, &error) < 0) return -1;
    return static_cast<long>(count);
  }

 private:
  const PulseSimpleApi& pulse_;
  pa_simple* stream_;
};

// The worker owns the stream and the decoder and frees both before it ends,
// also when stop() has stopped waiting for it: the stream first, so the
// recording ends as soon as possible, then the decoder (~60-100 ms).
void listen(std::shared_ptr<SessionState> state, LinuxLibraries* libraries,
            const PulseSimpleApi* pulse, pa_simple* stream, AcousticModel model) {
  std::unique_ptr<Decoder> decoder;
  if (!state->stopping.load()) decoder = std::make_unique<Decoder>(*libraries, model);
  if (decoder != nullptr && !state->stopping.load()) {
    PulseSource source(*pulse, stream);
    decodeUtterances(*decoder, source, state->stopping, [&state](const std::string& heard) {
      g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, deliverUtterance,
                                 new Utterance{state, heard}, freeUtterance);
    });
  }
  pulse->pa_simple_free(stream);
  decoder.reset();
  {
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->finished = true;
  }
  state->finishedChanged.notify_all();
}

class PocketsphinxSession : public DictationSession {
 public:
  PocketsphinxSession(std::shared_ptr<SessionState> state, std::thread worker)
      : state_(std::move(state)), worker_(std::move(worker)) {}
  ~PocketsphinxSession() override { stop(); }
  PocketsphinxSession(const PocketsphinxSession&) = delete;
  PocketsphinxSession& operator=(const PocketsphinxSession&) = delete;

  bool showUserTraining() override { return false; }  // pocketsphinx has no training window

  void stop() override {
    state_->sink = nullptr;
    state_->stopping.store(true);
    if (!worker_.joinable()) return;
    bool finished = false;
    {
      std::unique_lock<std::mutex> lock(state_->mutex);
      finished =
          state_->finishedChanged.wait_for(lock, kStopWait, [this] { return state_->finished; });
    }
    // A read that never returns (a stalled source) or a model still loading
    // must not hold up the window: the worker then finishes on its own.
    if (finished) {
      worker_.join();
    } else {
      worker_.detach();
    }
  }

 private:
  std::shared_ptr<SessionState> state_;
  std::thread worker_;
};

}  // namespace

DictationSession* LinuxDictation::start(int language, int /*engineKind: one decoder kind here*/,
                                        RecognitionSink& sink) {
  AcousticModel model;
  if (!chooseModel(installedModels(defaultModelRoots()), language, model)) return nullptr;

  const pa_sample_spec sampleFormat = {PA_SAMPLE_S16LE, kDictationSampleRate, 1};
  // 50 ms fragments: without them an idle source hands out seconds at once.
  pa_buffer_attr buffering = {};
  buffering.maxlength = static_cast<std::uint32_t>(-1);
  buffering.fragsize = kDictationSampleRate / 20 * 2;
  // Loaded by the first click (a few ms); pocketsphinx is loaded by the
  // worker, with the model.
  const PulseSimpleApi* pulse = libraries_.pulseSimple();
  if (pulse == nullptr) return nullptr;
  int error = 0;
  pa_simple* stream = pulse->pa_simple_new(nullptr, "Qiduo", PA_STREAM_RECORD, nullptr, "Dictation",
                                           &sampleFormat, nullptr, &buffering, &error);
  if (stream == nullptr) return nullptr;

  auto state = std::make_shared<SessionState>();
  state->sink = &sink;
  std::thread worker;
  try {
    worker = std::thread(listen, state, &libraries_, pulse, stream, model);
  } catch (const std::system_error&) {
    pulse->pa_simple_free(stream);
    return nullptr;
  }
  return new PocketsphinxSession(std::move(state), std::move(worker));
}
