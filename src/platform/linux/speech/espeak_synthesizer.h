// Speech output on Linux: espeak-ng, set up once per process, synthesises on
// a speech thread of the program's own, which plays the samples through
// PulseAudio. Install it with
//   platformServices().synthesizer = &linuxSpeechSynthesizer();
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/speech_synthesizer.h"
#include "base/text_value.h"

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

// What the backend decides and produces, open to the tests and the benchmark.
namespace espeak_speech {

struct ListedVoice {
  std::string name;        // UTF-8, as espeak-ng lists it
  std::string identifier;  // file under espeak-ng-data/voices, e.g. "sit/cmn-Latn-pinyin"
};

// Sets espeak-ng up the first time (never again, even after a failure: a
// second initialisation can hang). False when its data cannot be loaded.
bool ensureEngine();
// Samples per second of everything synthesised (22050 with the usual data).
int sampleRate();

// espeak-ng's voices, ranked: the Mandarin voice that reads hanzi correctly
// ("cmn-latn-pinyin") first, the rest in espeak-ng's order. Empty without an engine.
std::vector<ListedVoice> rankedVoices();
// The voice the program speaks with: the first ranked voice whose name names
// Chinese; none means espeak-ng's default voice.
std::optional<ListedVoice> chosenVoice();

// The text exactly as it is handed to the engine: numbers in Chinese
// numerals, words the voice would mistone in pinyin, UTF-8.
std::string engineText(TextValue gbkText);
// espeak-ng's phonemes for the reply with the chosen voice. A language switch
// shows as "(en)" and the like.
std::string phonemesOf(TextValue gbkText);
// The samples the chosen voice makes for the reply, as the speech thread
// plays them (mono, signed 16 bit, sampleRate()).
std::vector<std::int16_t> synthesize(TextValue gbkText);

// Waits until every request queued so far has been played out; false on timeout.
bool waitUntilQuiet(std::chrono::milliseconds timeout);

}  // namespace espeak_speech
