// Speech output on Linux: espeak-ng, set up once per process, synthesises on
// a speech thread of the program's own, which plays the samples through
// PulseAudio. Install it with
//   platformServices().synthesizer = &linuxSpeechSynthesizer();
#pragma once

#include "base/speech_synthesizer.h"

SpeechSynthesizer& linuxSpeechSynthesizer();

// Starts finding out, on a thread of its own, whether the engine's data and an
// audio server are there: the answer the engine voices of start-up wait for.
// Called as early as possible, so that it is ready by the time they are made.
void startSpeechReadinessCheck();

// A reply is likely soon (a notice is up): the speech thread sets the engine
// and the current engine voice up now, so the reply is not kept waiting for
// it. Returns at once; does nothing while the Voice has no engine voice.
void warmUpSpeech();
// A notice asks for the warm-up this long after its first frame: setting the
// engine up takes a core for tens of ms, which the display server needs to
// show the notice, and a reader takes far longer than this to close it.
constexpr int kWarmUpAfterNoticeMs = 100;
