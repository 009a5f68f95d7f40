// libespeak-ng's functions, as LinuxLibraries binds them: opened at first
// need on a thread other than the GUI thread (the start-up check for its data,
// the speech thread).
#pragma once

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

// The functions the program calls, under their own names.
#define QIDUO_ESPEAK_FUNCTIONS(X) \
  X(espeak_ng_InitializePath)     \
  X(espeak_ng_Initialize)         \
  X(espeak_ng_ClearErrorContext)  \
  X(espeak_ng_InitializeOutput)   \
  X(espeak_ng_GetSampleRate)      \
  X(espeak_Info)                  \
  X(espeak_SetSynthCallback)      \
  X(espeak_SetVoiceByName)        \
  X(espeak_ListVoices)            \
  X(espeak_Synth)                 \
  X(espeak_TextToPhonemes)

struct EspeakApi {
#define QIDUO_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
  QIDUO_ESPEAK_FUNCTIONS(QIDUO_DECLARE_FUNCTION)
#undef QIDUO_DECLARE_FUNCTION
};
