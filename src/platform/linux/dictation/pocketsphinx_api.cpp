#include "platform/linux/dictation/pocketsphinx_api.h"

#include "platform/linux/loading/shared_library.h"

namespace {

const PocketsphinxApi* loadPocketsphinx() {
  // Never closed (see pocketsphinxApi).
  static const auto* const sphinxbase = new SharedLibrary("libsphinxbase.so.3");
  static const auto* const pocketsphinx = new SharedLibrary("libpocketsphinx.so.3");
  if (!sphinxbase->isOpen() || !pocketsphinx->isOpen()) return nullptr;
  static auto* const api = new PocketsphinxApi;
  bool complete = true;
#define QIDUO_BIND_FROM(library, name) complete = library->bind(#name, api->name) && complete;
#define QIDUO_BIND_POCKETSPHINX(name) QIDUO_BIND_FROM(pocketsphinx, name)
#define QIDUO_BIND_SPHINXBASE(name) QIDUO_BIND_FROM(sphinxbase, name)
  QIDUO_POCKETSPHINX_FUNCTIONS(QIDUO_BIND_POCKETSPHINX)
  QIDUO_SPHINXBASE_FUNCTIONS(QIDUO_BIND_SPHINXBASE)
#undef QIDUO_BIND_SPHINXBASE
#undef QIDUO_BIND_POCKETSPHINX
#undef QIDUO_BIND_FROM
  return complete ? api : nullptr;
}

}  // namespace

const PocketsphinxApi* pocketsphinxApi() {
  static const PocketsphinxApi* const api = loadPocketsphinx();  // once, thread-safe
  return api;
}
