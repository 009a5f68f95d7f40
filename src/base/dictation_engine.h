// What the program needs from the platform's speech recognizer.
#pragma once

#include "base/text_value.h"

// Receives what the engine recognised, on the GUI thread. The text is a
// fresh GBK TextValue (null when empty) passed by reference; the receiver
// releases whatever the variable holds afterwards.
class RecognitionSink {
 public:
  virtual ~RecognitionSink() = default;
  virtual void onRecognized(TextValue& text) = 0;
};

// Active dictation: on Windows the recognizer, its context and the dictation
// grammar; on Linux the decoder and its audio stream on a worker thread.
class DictationSession {
 public:
  virtual ~DictationSession() = default;
  // Opens the recognizer's user-training window, owned by MainWindow. False
  // when the engine has none.
  virtual bool showUserTraining() = 0;
  // Pauses and releases everything; returns promptly and leaves nothing
  // running. The session is deleted by the caller afterwards.
  virtual void stop() = 0;
};

class DictationEngine {
 public:
  virtual ~DictationEngine() = default;
  // Starts dictation: `language` 0 prefers the Simplified Chinese engine, 1
  // the English one; `engineKind` 0 is the shared recognizer, 1 the
  // in-process one (both already checked). Null when it cannot start; nothing
  // is shown. Recognitions go to `sink` until the session is stopped.
  virtual DictationSession* start(int language, int engineKind, RecognitionSink& sink) = 0;
};
