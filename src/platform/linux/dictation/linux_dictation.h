// Dictation on Linux: pocketsphinx listening to the default PulseAudio
// source. The Linux backend puts its one into platformServices().dictation.
#pragma once

#include "base/dictation_engine.h"

// Keeps nothing between sessions: a session's worker owns what it uses, so
// it may outlive the engine that started it.
class LinuxDictation final : public DictationEngine {
 public:
  DictationSession* start(int language, int engineKind, RecognitionSink& sink) override;
};
