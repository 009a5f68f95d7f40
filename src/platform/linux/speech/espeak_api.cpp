#include "platform/linux/speech/espeak_api.h"

#include "platform/linux/loading/shared_library.h"

namespace {

const EspeakApi* loadEspeak() {
  static const auto* const library = new SharedLibrary("libespeak-ng.so.1");  // never closed
  if (!library->isOpen()) return nullptr;
  static auto* const api = new EspeakApi;
  bool complete = true;
#define QIDUO_BIND_FUNCTION(name) complete = library->bind(#name, api->name) && complete;
  QIDUO_ESPEAK_FUNCTIONS(QIDUO_BIND_FUNCTION)
#undef QIDUO_BIND_FUNCTION
  return complete ? api : nullptr;
}

}  // namespace

const EspeakApi* espeakApi() {
  static const EspeakApi* const api = loadEspeak();  // once, thread-safe
  return api;
}
