#include "platform/linux/loading/pulse_simple_api.h"

#include "platform/linux/loading/shared_library.h"

namespace {

const PulseSimpleApi* loadPulseSimple() {
  // Never closed: a detached speech thread may still be writing at exit.
  static const auto* const library = new SharedLibrary("libpulse-simple.so.0");
  if (!library->isOpen()) return nullptr;
  static auto* const api = new PulseSimpleApi;
  bool complete = true;
#define QIDUO_BIND_FUNCTION(name) complete = library->bind(#name, api->name) && complete;
  QIDUO_PULSE_SIMPLE_FUNCTIONS(QIDUO_BIND_FUNCTION)
#undef QIDUO_BIND_FUNCTION
  return complete ? api : nullptr;
}

}  // namespace

const PulseSimpleApi* pulseSimpleApi() {
  static const PulseSimpleApi* const api = loadPulseSimple();  // once, thread-safe
  return api;
}
