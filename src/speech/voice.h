// The Voice: the program's one text-to-speech object. Empty while it holds
// no engine voice, Bound while it does. Every operation runs on the GUI
// thread; the engine speaks on threads of its own.
#pragma once

#include <cstdint>

#include "base/text_value.h"

class EngineVoice;

// Owned by the Voice from construct to release.
struct VoiceBinding {
  EngineVoice* engineVoice;  // the one engine voice; present while the binding exists
  void* notificationTarget;  // where start/end-of-speech would be forwarded; never set here
};

struct Voice {
  VoiceBinding* binding;  // null while Empty
  std::uint32_t reserved;
};

// The program-wide slot, written once by CreateVoice; null before.
Voice* programVoice();

// Start-up: takes the Voice from the program heap (a failure is fatal),
// zero-fills it, stores it in the slot and constructs it.
void CreateVoice();
// The exit routine: releases the Voice and gives its storage back.
void ReleaseVoice();
// Handler of MainWindow's created event: resets the Voice.
void OnMainWindowCreated();

// Binds a fresh engine voice unless already Bound; stays Empty when there is
// no engine. Nothing is reported either way.
void construct(Voice& voice);
// release, then construct: a fresh engine voice, the Chinese voice chosen anew.
void reset(Voice& voice);
// Mode 0 queues the text as plain text and returns at once. False when Empty,
// for any other mode (1 file, 2 markup and 3 silent are not provided, and
// nothing lies outside 0..3), or when the engine refused the request.
bool speak(Voice& voice, int mode, TextValue text);
// Drops the engine voice without waiting for queued speech.
void release(Voice& voice);
