// What the recognizer queues for the program: draining the event queue and
// handing every recognised phrase to the RecognitionSink as GBK.
#pragma once

#include <windows.h>
// windows.h first: sapi.h needs its types.
#include <sapi.h>

#include <functional>

#include "base/dictation_engine.h"
#include "base/text_value.h"

// Frees what an event carries, as SAPI's SpClearEvent does (an object or
// token reference is released, a pointer or string is CoTaskMemFree'd), and
// zeroes it.
void clearSpeechEvent(SPEVENT& event);

// One event fetched from a queue, whose payload is freed (clearSpeechEvent)
// before the next fetch into it and when the holder goes.
class SpeechEvent {
 public:
  SpeechEvent();
  ~SpeechEvent() { clearSpeechEvent(event_); }
  SpeechEvent(const SpeechEvent&) = delete;
  SpeechEvent& operator=(const SpeechEvent&) = delete;

  // For GetEvents: the previous payload is freed first.
  SPEVENT* put() {
    clearSpeechEvent(event_);
    return &event_;
  }
  const SPEVENT& get() const { return event_; }

 private:
  SPEVENT event_;
};

// The whole text of a recognition result, with text replacements, as a fresh
// GBK TextValue; null when the text is empty or cannot be read.
TextValue recognizedText(ISpPhrase* result);

// Fetches the queued events one at a time until the queue answers anything
// but S_OK, and passes every recognised phrase to `sink`. `source` is asked
// again before every fetch, so a sink that stops dictation (source then
// answers null) ends the loop at once.
void drainRecognitionEvents(const std::function<ISpEventSource*()>& source, RecognitionSink& sink);
