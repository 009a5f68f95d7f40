// libpulse-simple's functions, as LinuxLibraries binds them: opened at first
// need (the speech thread's first stream, the first click on 语音识别), shared
// by speech and dictation.
#pragma once

#include <pulse/simple.h>

// The functions the program calls, under their own names.
#define QIDUO_PULSE_SIMPLE_FUNCTIONS(X) \
  X(pa_simple_new)                      \
  X(pa_simple_free)                     \
  X(pa_simple_write)                    \
  X(pa_simple_drain)                    \
  X(pa_simple_read)

struct PulseSimpleApi {
#define QIDUO_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
  QIDUO_PULSE_SIMPLE_FUNCTIONS(QIDUO_DECLARE_FUNCTION)
#undef QIDUO_DECLARE_FUNCTION
};
