// Speech's way to the speakers: a PulseAudio playback stream (libpulse-simple),
// open only while there is speech to play, so an idle program keeps no sink
// awake.
#pragma once

#include "platform/linux/loading/pulse_simple_api.h"

namespace espeak_speech {

// Playback starts once this much audio is with the server, so a reply is
// heard soon after it is asked for...
constexpr int kStartAfterMs = 20;
// ...and the server may hold this much ahead, so a busy machine that keeps
// the speech thread waiting does not break the reply up. Dropping a voice
// still silences it at once: its stream is closed.
constexpr int kBufferAheadMs = 300;

// A mono signed 16 bit stream at the rate; null when there is no audio server
// now (or no libpulse-simple).
pa_simple* openStream(int rate);
void closeStream(pa_simple* stream);

}  // namespace espeak_speech
