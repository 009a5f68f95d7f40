// Dictation on Linux: pocketsphinx listening to the default PulseAudio
// source. The Linux backend puts its one into platformServices().dictation.
#pragma once

#include "base/dictation_engine.h"

class LinuxLibraries;

// Keeps nothing between sessions but the libraries it loads with: a session's
// worker owns what it uses, so it may outlive the engine that started it, but
// not the libraries (the backend's are never destroyed), which it asks for
// pocketsphinx.
class LinuxDictation final : public DictationEngine {
 public:
  explicit LinuxDictation(LinuxLibraries& libraries) : libraries_(libraries) {}
  DictationSession* start(int language, int engineKind, RecognitionSink& sink) override;

 private:
  LinuxLibraries& libraries_;
};
