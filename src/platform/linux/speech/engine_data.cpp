#include "platform/linux/speech/engine_data.h"

#include <sys/stat.h>

namespace espeak_speech {
namespace {

constexpr const char* kEngineDataFiles[] = {"phontab", "phonindex", "phondata", "intonations"};

}  // namespace

bool hasEngineData(const std::string& directory) {
  for (const char* file : kEngineDataFiles) {
    struct stat status {};
    if (stat((directory + "/" + file).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return false;
    }
  }
  return true;
}

}  // namespace espeak_speech
