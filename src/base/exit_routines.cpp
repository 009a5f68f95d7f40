#include "base/exit_routines.h"

#include <cstddef>

namespace {

// The program registers one routine; a small fixed list needs no heap.
constexpr std::size_t kCapacity = 16;
ExitRoutine gRoutines[kCapacity];
std::size_t gCount = 0;

}  // namespace

void registerExitRoutine(ExitRoutine routine) {
  if (routine == nullptr) return;
  for (std::size_t i = 0; i < gCount; ++i) {
    if (gRoutines[i] == routine) return;
  }
  if (gCount < kCapacity) gRoutines[gCount++] = routine;
}

void runExitRoutines() {
  // A routine that registers another during shut-down gets it run too.
  for (std::size_t i = 0; i < gCount; ++i) gRoutines[i]();
  clearExitRoutines();
}

void clearExitRoutines() { gCount = 0; }
