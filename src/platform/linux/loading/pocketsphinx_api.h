// pocketsphinx's and sphinxbase's functions, as LinuxLibraries binds them:
// both libraries (with BLAS, LAPACK and gfortran behind them) are opened by
// the dictation worker when it first loads a decoder.
#pragma once

#include <pocketsphinx.h>

// The functions the program calls, under their own names.
#define QIDUO_POCKETSPHINX_FUNCTIONS(X) \
  X(ps_args)                            \
  X(ps_init)                            \
  X(ps_free)                            \
  X(ps_start_utt)                       \
  X(ps_process_raw)                     \
  X(ps_get_in_speech)                   \
  X(ps_end_utt)                         \
  X(ps_get_hyp)
#define QIDUO_SPHINXBASE_FUNCTIONS(X) \
  X(cmd_ln_init)                      \
  X(cmd_ln_free_r)

struct PocketsphinxApi {
#define QIDUO_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
  QIDUO_POCKETSPHINX_FUNCTIONS(QIDUO_DECLARE_FUNCTION)
  QIDUO_SPHINXBASE_FUNCTIONS(QIDUO_DECLARE_FUNCTION)
#undef QIDUO_DECLARE_FUNCTION
};
