// espeak-ng itself: set up once, at the first need, and reached by one
// thread at a time.
#pragma once

#include <mutex>

class LinuxLibraries;
struct EspeakApi;

namespace espeak_speech {

// espeak-ng keeps its state in the process, not in a handle: a process has
// one EspeakEngine (the backend's), or the library would be set up twice.
class EspeakEngine {
 public:
  explicit EspeakEngine(LinuxLibraries& libraries) : libraries_(libraries) {}
  EspeakEngine(const EspeakEngine&) = delete;
  EspeakEngine& operator=(const EspeakEngine&) = delete;

  // Every call into espeak-ng holds this lock.
  std::mutex& lock() { return lock_; }

  // Sets espeak-ng up the first time (never again, even after a failure: a
  // second initialisation can hang); false when its data cannot be loaded.
  // Synthesis then hands its samples to the vector passed as user data.
  bool ensureLocked();

  // Samples per second of everything synthesised: set, once, by the first
  // ensureLocked that succeeds, and read only after one has.
  int sampleRate() const { return sampleRate_; }

  // espeak-ng's functions: loaded by the first ensureLocked, and used only
  // after one has succeeded.
  const EspeakApi& api() const { return *api_; }

 private:
  LinuxLibraries& libraries_;
  std::mutex lock_;
  bool tried_ = false;
  bool ready_ = false;
  int sampleRate_ = 0;              // written once under the lock
  const EspeakApi* api_ = nullptr;  // likewise
};

}  // namespace espeak_speech
