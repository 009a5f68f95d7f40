// What the speech backend decides and produces, open to the tests and the
// benchmark: the engine, the voice, the text, the phonemes and the samples,
// and a wait for the speech thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text_value.h"
#include "platform/linux/speech/linux_speech.h"
#include "platform/linux/speech/synthesis.h"      // engineText
#include "platform/linux/speech/voice_ranking.h"  // ListedVoice

namespace espeak_speech {

// Each takes the process's one LinuxSpeech (see there).

// Sets espeak-ng up the first time (never again, even after a failure: a
// second initialisation can hang). False when its data cannot be loaded.
bool ensureEngine(LinuxSpeech& speech);
// Samples per second of everything synthesised (22050 with the usual data).
int sampleRate(LinuxSpeech& speech);

// espeak-ng's voices, ranked: the Mandarin voice that reads hanzi correctly
// ("cmn-latn-pinyin") first, the rest in espeak-ng's order. Empty without an engine.
std::vector<ListedVoice> rankedVoices(LinuxSpeech& speech);
// The voice the program speaks with: the first ranked voice whose name names
// Chinese; none means espeak-ng's default voice.
std::optional<ListedVoice> chosenVoice(LinuxSpeech& speech);

// espeak-ng's phonemes for the reply with the chosen voice. A language switch
// shows as "(en)" and the like.
std::string phonemesOf(LinuxSpeech& speech, TextValue gbkText);
// The samples the chosen voice makes for the reply, as the speech thread
// plays them (mono, signed 16 bit, sampleRate()).
std::vector<std::int16_t> synthesize(LinuxSpeech& speech, TextValue gbkText);

// Waits until every request queued so far has been played out; false on timeout.
bool waitUntilQuiet(LinuxSpeech& speech, std::chrono::milliseconds timeout);

}  // namespace espeak_speech
