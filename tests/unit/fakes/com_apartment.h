// Whether the SAPI backends left COM as they found it on the test's thread.
#pragma once

#include <windows.h>

namespace fakes {

// True when nothing is left of a CoInitialize on this thread: only then may
// it join the multithreaded apartment.
inline bool comIsUninitialised() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr == S_OK;
}

}  // namespace fakes
