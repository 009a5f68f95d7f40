// A quick look, before anything is loaded, at whether espeak-ng's data and an
// audio server are where a desktop keeps them. Finding both answers the
// start-up check without its child process, which would otherwise load
// espeak-ng and libpulse (some 40 libraries) while the toolkit draws the
// first frame. Anything unusual (a data path or server set by hand, a server
// reached over the network, something missing) is left to the full check.
//
// A wrong "found" costs nothing the user would notice: a voice whose engine
// or server fails later stays as silent as no voice, just as when the server
// goes away while the program runs.
#pragma once

#include <functional>
#include <string>

namespace espeak_speech {

// What the look needs to know: the environment (getenv in the program) and
// the data directory espeak-ng is built to use when nothing else is set.
struct UsualPlaces {
  std::function<const char*(const char*)> environment;
  std::string engineDataDirectory;
};

// The data directory of this system's espeak-ng when its path is not set by
// hand (the build's, from the library's install folder).
std::string builtInEngineDataDirectory();

// True when espeak-ng's data files are in the built-in directory (and
// nothing points espeak-ng elsewhere) and the audio server's socket is
// there: the one PULSE_SERVER names, or the session's own. False means "not
// sure", never "absent".
bool engineAndServerAtUsualPlaces(const UsualPlaces& places);

}  // namespace espeak_speech
