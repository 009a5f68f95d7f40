#include "platform/linux/loading/linux_libraries.h"

#include <memory>

#include "platform/linux/loading/espeak_api.h"
#include "platform/linux/loading/pocketsphinx_api.h"
#include "platform/linux/loading/pulse_simple_api.h"
#include "platform/linux/loading/shared_library.h"

// The libraries and their function tables are allocated once and never
// freed: a detached speech thread may still be synthesising or writing, and a
// dictation worker decoding, while the process exits. A table is handed out
// only when every one of its functions was found.

const EspeakApi* LinuxLibraries::espeak() {
  std::call_once(espeakOpened_, [this] { openEspeak(); });
  return espeak_;
}

const PulseSimpleApi* LinuxLibraries::pulseSimple() {
  std::call_once(pulseSimpleOpened_, [this] { openPulseSimple(); });
  return pulseSimple_;
}

const PocketsphinxApi* LinuxLibraries::pocketsphinx() {
  std::call_once(pocketsphinxOpened_, [this] { openPocketsphinx(); });
  return pocketsphinx_;
}

void LinuxLibraries::openEspeak() {
  espeakLibrary_ = new SharedLibrary("libespeak-ng.so.1");
  if (!espeakLibrary_->isOpen()) return;
  const SharedLibrary& library = *espeakLibrary_;
  auto api = std::make_unique<EspeakApi>();
  bool complete = true;
#define QIDUO_BIND_FUNCTION(name) complete = library.bind(#name, api->name) && complete;
  QIDUO_ESPEAK_FUNCTIONS(QIDUO_BIND_FUNCTION)
#undef QIDUO_BIND_FUNCTION
  if (complete) espeak_ = api.release();
}

void LinuxLibraries::openPulseSimple() {
  pulseSimpleLibrary_ = new SharedLibrary("libpulse-simple.so.0");
  if (!pulseSimpleLibrary_->isOpen()) return;
  const SharedLibrary& library = *pulseSimpleLibrary_;
  auto api = std::make_unique<PulseSimpleApi>();
  bool complete = true;
#define QIDUO_BIND_FUNCTION(name) complete = library.bind(#name, api->name) && complete;
  QIDUO_PULSE_SIMPLE_FUNCTIONS(QIDUO_BIND_FUNCTION)
#undef QIDUO_BIND_FUNCTION
  if (complete) pulseSimple_ = api.release();
}

void LinuxLibraries::openPocketsphinx() {
  sphinxbaseLibrary_ = new SharedLibrary("libsphinxbase.so.3");
  pocketsphinxLibrary_ = new SharedLibrary("libpocketsphinx.so.3");
  if (!sphinxbaseLibrary_->isOpen() || !pocketsphinxLibrary_->isOpen()) return;
  const SharedLibrary& sphinxbase = *sphinxbaseLibrary_;
  const SharedLibrary& pocketsphinx = *pocketsphinxLibrary_;
  auto api = std::make_unique<PocketsphinxApi>();
  bool complete = true;
#define QIDUO_BIND_FROM(library, name) complete = library.bind(#name, api->name) && complete;
#define QIDUO_BIND_POCKETSPHINX(name) QIDUO_BIND_FROM(pocketsphinx, name)
#define QIDUO_BIND_SPHINXBASE(name) QIDUO_BIND_FROM(sphinxbase, name)
  QIDUO_POCKETSPHINX_FUNCTIONS(QIDUO_BIND_POCKETSPHINX)
  QIDUO_SPHINXBASE_FUNCTIONS(QIDUO_BIND_SPHINXBASE)
#undef QIDUO_BIND_SPHINXBASE
#undef QIDUO_BIND_POCKETSPHINX
#undef QIDUO_BIND_FROM
  if (complete) pocketsphinx_ = api.release();
}
