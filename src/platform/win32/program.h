// The Windows program around StartProgram: the backend's services are put in
// place, the program runs, and it is shut down.
#pragma once

#include "platform/win32/browser.h"
#include "platform/win32/clock.h"
#include "platform/win32/dictation/dictation_engine.h"
#include "platform/win32/notices.h"
#include "platform/win32/recognition_window.h"
#include "platform/win32/speech/synthesizer.h"
#include "platform/win32/window_system.h"

class WindowSystem;

// Everything the Win32 backend keeps while the program runs, made by the
// program's main. Members are made in order and go in reverse: the
// recognition window outlives the window system and the dictation engine
// that use it.
struct Win32Backend {
  Win32RecognitionWindow recognitionWindow;
  Win32WindowSystem windows{recognitionWindow};
  Win32Notices notices;
  Win32Browser browser;
  Win32Clock clock;
  SapiSpeechSynthesizer speech{createSapiObject};
  SapiDictationEngine dictation{createSapiObject, recognitionWindow};
};

// Installs the fatal error box and the backend's services, with `windows`
// as the window system (the backend's own, or one standing in front of it),
// then runs StartProgram and ShutDownProgram. Returns the process exit code,
// 0.
int RunProgram(Win32Backend& backend, WindowSystem& windows);
