// The child windows of a window's controls: EDIT and BUTTON controls and the
// recognition control's hidden window, made from their descriptions and laid
// out for the window's DPI.
#pragma once

#include <windows.h>

#include "platform/win32/recognition_window.h"
#include "platform/win32/window_system.h"

// The window class of the recognition control's window (registered by the
// window system).
inline constexpr wchar_t kSpeechRecognitionClass[] = L"QiduoSpeechReco";

// Creates the controls in the description's order, stacked the first on
// top, with the window's font; `recognitionWindow` becomes the window of
// every speech recognition control. False when one cannot be created.
bool createWindowControls(Win32WindowSystem::LoadedWindow& window,
                          Win32RecognitionWindow& recognitionWindow);

// Places every control and gives it the font for `dpi`.
void scaleWindowControls(Win32WindowSystem::LoadedWindow& window, int dpi);
