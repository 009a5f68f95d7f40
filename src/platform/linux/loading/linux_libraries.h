// The libraries the Linux backend opens at first need instead of linking
// them: espeak-ng (speech), libpulse-simple (speech and dictation), and
// pocketsphinx with sphinxbase (dictation).
#pragma once

#include <mutex>

struct EspeakApi;
struct PocketsphinxApi;
struct PulseSimpleApi;
class SharedLibrary;

// The backend has one, made with it at start-up; a test program makes its
// own. Each library is opened the first time it is asked for, from whichever
// thread asks (the speech thread, the start-up check or its child process,
// the dictation worker, the GUI thread's first click on 语音识别), and is
// never closed: detached speech threads and dictation workers may still call
// into it while the process exits. The function tables it hands out stay
// valid to the end of the process; the object itself must outlive every
// thread that may still ask it for a library (the backend's is never
// destroyed).
class LinuxLibraries {
 public:
  LinuxLibraries() = default;
  LinuxLibraries(const LinuxLibraries&) = delete;
  LinuxLibraries& operator=(const LinuxLibraries&) = delete;

  // Each opens its library the first time; null when it or one of its
  // functions is missing, and from then on.
  // No espeak-ng: no engine.
  const EspeakApi* espeak();
  // No libpulse-simple: no audio, neither out nor in.
  const PulseSimpleApi* pulseSimple();
  // No pocketsphinx or sphinxbase: no decoder.
  const PocketsphinxApi* pocketsphinx();

 private:
  void openEspeak();
  void openPulseSimple();
  void openPocketsphinx();

  // Set once, by the open functions, and never freed: the objects stay
  // reachable from here for as long as this object is.
  std::once_flag espeakOpened_;
  const SharedLibrary* espeakLibrary_ = nullptr;
  const EspeakApi* espeak_ = nullptr;
  std::once_flag pulseSimpleOpened_;
  const SharedLibrary* pulseSimpleLibrary_ = nullptr;
  const PulseSimpleApi* pulseSimple_ = nullptr;
  std::once_flag pocketsphinxOpened_;
  const SharedLibrary* sphinxbaseLibrary_ = nullptr;
  const SharedLibrary* pocketsphinxLibrary_ = nullptr;
  const PocketsphinxApi* pocketsphinx_ = nullptr;
};
