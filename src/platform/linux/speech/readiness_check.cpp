#include "platform/linux/speech/readiness_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include "platform/linux/loading/espeak_api.h"
#include "platform/linux/loading/linux_libraries.h"
#include "platform/linux/speech/engine.h"
#include "platform/linux/speech/engine_data.h"
#include "platform/linux/speech/pulse_output.h"
#include "platform/linux/speech/usual_places.h"

namespace espeak_speech {
namespace {

// The rate of the start-up check's stream: espeak-ng's usual one (any would do).
constexpr int kProbeRate = 22050;
// One start-up check answers every engine voice made this long after it: the
// two of start-up, made a few ms apart.
constexpr auto kCheckAnswersFor = std::chrono::seconds(2);

// The start-up check: true when espeak-ng and its data are installed and an
// audio server answers. The data is only looked for (setting the engine up
// would keep megabytes of it on the heap of a program that may never speak);
// a later failure to set it up leaves the voice as silent as no data does.
bool engineAndServerPresent(EspeakEngine& espeak, LinuxLibraries& libraries) {
  const EspeakApi* engine = libraries.espeak();
  if (engine == nullptr) return false;
  std::string dataPath;
  {
    std::lock_guard<std::mutex> hold(espeak.lock());
    engine->espeak_ng_InitializePath(nullptr);
    const char* path = nullptr;
    engine->espeak_Info(&path);
    if (path != nullptr) dataPath = path;
  }
  if (dataPath.empty() || !hasEngineData(dataPath)) return false;
  return PlaybackStream(libraries, kProbeRate).isOpen();  // closed again at once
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

}  // namespace

void ReadinessCheck::start() {
  std::lock_guard<std::mutex> hold(lock_);
  if (answeredAtUsualPlacesLocked()) return;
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
    const char answer = engineAndServerPresent(engine_, libraries_) ? 1 : 0;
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

bool ReadinessCheck::await() {
  std::unique_lock<std::mutex> hold(lock_);
  startLocked();
  changed_.wait(hold, [this] { return !running_; });
  return present_;
}

bool ReadinessCheck::freshAnswerLocked() const {
  return answered_ && std::chrono::steady_clock::now() - answeredAt_ < kCheckAnswersFor;
}

bool ReadinessCheck::answeredAtUsualPlacesLocked() {
  if (running_ || freshAnswerLocked()) return false;
  const UsualPlaces places{[](const char* name) -> const char* { return std::getenv(name); },
                           builtInEngineDataDirectory()};
  if (!engineAndServerAtUsualPlaces(places)) return false;
  finishLocked(true);
  return true;
}

void ReadinessCheck::startLocked() {
  if (answeredAtUsualPlacesLocked() || running_ || freshAnswerLocked()) return;
  running_ = true;
  try {
    // Detached: the process may end while a check waits for a server.
    std::thread([this] { finish(engineAndServerPresent(engine_, libraries_)); }).detach();
  } catch (const std::system_error&) {
    running_ = false;
    finishLocked(false);  // no thread to spare: no speech either
  }
}

void ReadinessCheck::finish(bool present) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    running_ = false;
    finishLocked(present);
  }
  changed_.notify_all();
}

void ReadinessCheck::finishLocked(bool present) {
  present_ = present;
  answered_ = true;
  answeredAt_ = std::chrono::steady_clock::now();
}

}  // namespace espeak_speech
