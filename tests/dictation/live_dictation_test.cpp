// The recognition control on the Linux engine, with real audio: run under
// tests/support/with-pulse-session.sh, whose default source hears what is played
// into its mic_feed sink. The NoAudioServer cases run with no server at all.
#include <dirent.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/platform_services.h"
#include "base/text_encoding.h"
#include "base/window_system.h"
#include "platform/linux/dictation/linux_dictation.h"
#include "platform/linux/loading/linux_libraries.h"
#include "speech/recognition_control.h"
#include "support/standing_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWindow = 1;
constexpr std::uint32_t kControl = 2;
const std::string kTestData = QIDUO_POCKETSPHINX_TESTDATA;

long long millisecondsSince(Clock::time_point begin) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
}

// Only the window's existence matters to the control.
std::vector<std::string> gHeard;  // GBK, as the handler got them
GMainLoop* gLoop = nullptr;

Verdict RecordRecognized(TextValue* heard) {
  gHeard.push_back(*heard == nullptr ? "" : *heard);
  if (gLoop != nullptr) g_main_loop_quit(gLoop);
  return Verdict::kNone;
}

constexpr ControlDescription kControls[] = {
    {kControl,
     "语音识别1",
     ControlKind::kSpeechRecognition,
     {0, 0, 1, 1},
     nullptr,
     false,
     true,
     false},
};
constexpr EventBinding kBindings[] = {{kControl, EventKind::kRecognized, RecordRecognized}};
constexpr WindowDescription kListeningWindow = {
    kWindow, "Listening", 0,         0, 100,     100, nullptr,   false,
    false,   false,       kControls, 1, nullptr, 0,   kBindings, 1,
};

int threadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

// Recording streams the server has open (pactl list short source-outputs).
int recordingStreams() {
  FILE* list = popen("timeout 5 pactl list short source-outputs", "r");
  if (list == nullptr) return -1;
  int lines = 0;
  for (int c; (c = std::fgetc(list)) != EOF;) lines += c == '\n';
  return pclose(list) == 0 ? lines : -1;
}

void play(const char* file) {
  const std::string path = kTestData + "/" + file;
  gchar* argv[] = {const_cast<gchar*>("paplay"),
                   const_cast<gchar*>("-d"),
                   const_cast<gchar*>("mic_feed"),
                   const_cast<gchar*>("--raw"),
                   const_cast<gchar*>("--format=s16le"),
                   const_cast<gchar*>("--rate=16000"),
                   const_cast<gchar*>("--channels=1"),
                   const_cast<gchar*>(path.c_str()),
                   nullptr};
  GError* error = nullptr;
  GPid pid = 0;
  ASSERT_TRUE(
      g_spawn_async(nullptr, argv, nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                    nullptr, nullptr, &pid, &error))
      << (error != nullptr ? error->message : "");
  g_child_watch_add(
      pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
}

// Runs the GUI thread's loop until something is recognised or time is up.
void listenFor(int seconds) {
  gLoop = g_main_loop_new(nullptr, FALSE);
  bool timedOut = false;  // the timer is gone once it has fired
  const guint timer = g_timeout_add_seconds(
      static_cast<guint>(seconds),
      [](gpointer fired) {
        *static_cast<bool*>(fired) = true;
        g_main_loop_quit(gLoop);
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  g_main_loop_run(gLoop);
  if (!timedOut) g_source_remove(timer);
  g_main_loop_unref(gLoop);
  gLoop = nullptr;
}

// Lets late work of the loop (child watches, dropped deliveries) run.
void drainFor(int milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) g_main_context_iteration(nullptr, FALSE), g_usleep(5000);
}

// Stopping gives the worker 150 ms to finish, then leaves it to end on its
// own: a stop that waited for the worker instead would wait for the model
// load (about 1.5 s) or a blocked read, and a start with no sound server
// that retried would take as long. The bound leaves room for a loaded machine
// and the sanitized build.
constexpr long long kPromptMs = 1000;

class LiveDictationTest : public testing::Test {
 protected:
  // ThreadSanitizer starts a helper thread of its own at the first thread
  // the process makes: make one here so that the helper is counted before.
  static void SetUpTestSuite() {
    std::thread([] {}).join();
  }
  void SetUp() override {
    saved_ = platformServices();
    platformServices().windows = &window_;
    platformServices().dictation = &dictation_;
    createRecognitionControl(kListeningWindow, kControl);
    gHeard.clear();
    threadsBefore_ = threadCount();
  }
  void TearDown() override {
    destroyRecognitionControl(kWindow, kControl);
    drainFor(100);
    platformServices() = saved_;
  }
  bool start() {
    const auto begin = Clock::now();
    const bool started = startRecognition(kWindow, kControl, 0, 0);
    std::printf("start (click to listening): %lld ms\n", millisecondsSince(begin));
    return started;
  }
  long long stop() {
    const auto begin = Clock::now();
    EXPECT_TRUE(stopRecognition(kWindow, kControl));
    const long long took = millisecondsSince(begin);
    std::printf("stop: %lld ms\n", took);
    return took;
  }
  // Waits (bounded) for the session's worker and stream to be gone. When
  // stop() has given up waiting, the worker is still freeing the decoder.
  void expectNothingLeftWithin(int milliseconds) {
    const auto begin = Clock::now();
    while ((threadCount() != threadsBefore_ || recordingStreams() != 0) &&
           millisecondsSince(begin) < milliseconds) {
      drainFor(20);
    }
    EXPECT_EQ(threadCount(), threadsBefore_);
    EXPECT_EQ(recordingStreams(), 0);
  }
  StandingWindow window_{kWindow};
  // Never destroyed, as the backend's: a worker that stop() left to finish on
  // its own may still be loading pocketsphinx with them.
  static LinuxLibraries& libraries() {
    static auto* const loaded = new LinuxLibraries;
    return *loaded;
  }
  LinuxDictation dictation_{libraries()};
  PlatformServices saved_;
  int threadsBefore_ = 0;
};

TEST_F(LiveDictationTest, RecognisesWhatTheMicrophoneHearsAndStopsPromptly) {
  EXPECT_FALSE(stopRecognition(kWindow, kControl));  // Idle
  ASSERT_TRUE(start());
  EXPECT_EQ(recordingStreams(), 1);
  EXPECT_FALSE(showUserTraining(kWindow, kControl));        // pocketsphinx has none
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));  // Active: refused
  const auto spoken = Clock::now();
  play("goforward.raw");  // played at once: heard while the model still loads
  listenFor(20);
  std::printf("recognised %lld ms after playback began\n", millisecondsSince(spoken));
  EXPECT_EQ(gHeard, std::vector<std::string>{"go forward ten meters"});
  EXPECT_LT(stop(), kPromptMs);
  expectNothingLeftWithin(1000);
  EXPECT_FALSE(stopRecognition(kWindow, kControl));

  // A fresh session after a stop hears again.
  gHeard.clear();
  ASSERT_TRUE(start());
  drainFor(1500);  // this time the model is (most likely) loaded before the speech
  play("something.raw");
  listenFor(20);
  EXPECT_EQ(gHeard, std::vector<std::string>{"go somewhere and do something"});
  EXPECT_LT(stop(), kPromptMs);
  expectNothingLeftWithin(1000);
}

TEST_F(LiveDictationTest, StoppedWhileTheModelLoadsHearsNothingAndCleansUpAfter) {
  ASSERT_TRUE(start());
  play("goforward.raw");
  EXPECT_LT(stop(), kPromptMs);
  listenFor(5);  // the speech is played out meanwhile
  EXPECT_TRUE(gHeard.empty());
  expectNothingLeftWithin(3000);  // the model load is not cut short
}

TEST_F(LiveDictationTest, DestroyingTheControlWhileActiveStopsIt) {
  ASSERT_TRUE(start());
  play("goforward.raw");
  listenFor(20);  // once something is heard the decoder is surely running
  ASSERT_EQ(gHeard.size(), 1u);
  const auto begin = Clock::now();
  destroyRecognitionControl(kWindow, kControl);
  EXPECT_LT(millisecondsSince(begin), kPromptMs);
  expectNothingLeftWithin(1000);
}

TEST_F(LiveDictationTest, TheServerGoingAwayEndsListeningAndStopStaysPrompt) {
  ASSERT_TRUE(start());
  play("goforward.raw");
  listenFor(20);
  ASSERT_EQ(gHeard.size(), 1u);  // the decoder is running
  ASSERT_EQ(std::system("timeout 5 pactl exit"), 0);
  // The worker ends by itself: its read fails instead of blocking or spinning.
  const auto begin = Clock::now();
  while (threadCount() != threadsBefore_ && millisecondsSince(begin) < 2000) drainFor(20);
  EXPECT_EQ(threadCount(), threadsBefore_);
  EXPECT_LT(stop(), kPromptMs);  // still Active for the control; stopping is quick
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));  // no server now
}

TEST_F(LiveDictationTest, NoAudioServerFailsQuicklyAndSilently) {
  const auto begin = Clock::now();
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_FALSE(startRecognition(kWindow, kControl, 1, 1));
  EXPECT_LT(millisecondsSince(begin), kPromptMs);
  EXPECT_FALSE(showUserTraining(kWindow, kControl));
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
  EXPECT_EQ(threadCount(), threadsBefore_);
}

}  // namespace
