// The files espeak-ng cannot start without, in its data directory.
#pragma once

#include <string>

namespace espeak_speech {

// True when every one of them is a regular file in `directory`.
bool hasEngineData(const std::string& directory);

}  // namespace espeak_speech
