// espeak-ng itself: set up once per process, at the first need, and reached
// by one thread at a time.
#pragma once

#include <mutex>

namespace espeak_speech {

// espeak-ng keeps global state: every call into it holds this lock.
std::mutex& engineLock();

// Sets espeak-ng up the first time (never again, even after a failure: a
// second initialisation can hang); false when its data cannot be loaded.
// Synthesis then hands its samples to the vector passed as user data.
bool ensureEngineLocked();

// Samples per second of everything synthesised: set, once, by the first
// ensureEngineLocked that succeeds, and read only after one has.
int engineSampleRate();

}  // namespace espeak_speech
