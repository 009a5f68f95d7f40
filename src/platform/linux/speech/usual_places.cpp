#include "platform/linux/speech/usual_places.h"

#include <sys/stat.h>

#include "platform/linux/speech/engine_data.h"

namespace espeak_speech {
namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

bool isDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isSocket(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool engineDataAtUsualPlace(const UsualPlaces& places) {
  // Set by hand, or a folder of the user's own that espeak-ng may prefer:
  // only espeak-ng knows which it takes.
  if (isSet(places.environment("ESPEAK_DATA_PATH"))) return false;
  const char* home = places.environment("HOME");
  if (isSet(home) && isDirectory(std::string(home) + "/espeak-ng-data")) return false;
  return !places.engineDataDirectory.empty() && hasEngineData(places.engineDataDirectory);
}

bool serverAtUsualPlace(const UsualPlaces& places) {
  const char* server = places.environment("PULSE_SERVER");
  if (server != nullptr) {
    // One local socket only; a list, a host or a TCP server is the full
    // check's to try.
    std::string path(server);
    if (path.compare(0, 5, "unix:") == 0) path.erase(0, 5);
    if (path.empty() || path[0] != '/' || path.find(' ') != std::string::npos) return false;
    return isSocket(path);
  }
  const char* runtime = places.environment("PULSE_RUNTIME_PATH");
  if (isSet(runtime)) return isSocket(std::string(runtime) + "/native");
  const char* session = places.environment("XDG_RUNTIME_DIR");
  return isSet(session) && isSocket(std::string(session) + "/pulse/native");
}

}  // namespace

std::string builtInEngineDataDirectory() { return QIDUO_ESPEAK_DATA_DIRECTORY; }

bool engineAndServerAtUsualPlaces(const UsualPlaces& places) {
  return engineDataAtUsualPlace(places) && serverAtUsualPlace(places);
}

}  // namespace espeak_speech
