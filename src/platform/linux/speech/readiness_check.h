// The start-up check: whether espeak-ng, its data and an audio server are
// there, found out off the GUI thread while the toolkit starts.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class LinuxLibraries;

namespace espeak_speech {

class EspeakEngine;

// Runs the start-up check off the GUI thread and keeps its answer for the
// engine voices made soon after. Its threads are detached and use it to the
// end: it is never destroyed while a check may run.
class ReadinessCheck {
 public:
  ReadinessCheck(EspeakEngine& engine, LinuxLibraries& libraries)
      : engine_(engine), libraries_(libraries) {}
  ReadinessCheck(const ReadinessCheck&) = delete;
  ReadinessCheck& operator=(const ReadinessCheck&) = delete;

  // Starts a check unless one runs or has just answered, or the usual places
  // answer it at once. While the process has a single thread the check runs
  // in a child process, so that none of the libraries it loads (espeak-ng,
  // and libpulse with libsndfile and its codecs) stays mapped in a program
  // that may never speak, nor takes the dynamic loader's lock while the
  // toolkit loads its modules.
  void start();

  // The answer of the running or latest check, starting one if needed.
  bool await();

 private:
  bool freshAnswerLocked() const;
  // Answers at once when espeak-ng's data and the audio server are where a
  // desktop keeps them; false when it cannot tell and a check must run.
  bool answeredAtUsualPlacesLocked();
  void startLocked();
  void finish(bool present);
  void finishLocked(bool present);

  EspeakEngine& engine_;
  // espeak-ng and libpulse-simple: loaded by the check, in the child process
  // while this one has a single thread.
  LinuxLibraries& libraries_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool running_ = false;
  bool answered_ = false;
  bool present_ = false;
  std::chrono::steady_clock::time_point answeredAt_;
};

}  // namespace espeak_speech
