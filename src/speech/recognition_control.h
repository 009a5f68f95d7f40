// 语音识别1, the window's speech-recognition control. It has no visible
// presence: it runs dictation through the platform's DictationEngine and
// raises its `recognized` event with what the engine heard, the text (GBK,
// null when empty) in a variable passed to the handler by reference; whatever
// the variable holds after the handler is released. Idle while it holds no
// dictation session, Active while it does. Everything here runs on the GUI
// thread.
#pragma once

#include <cstdint>

#include "base/text_value.h"

struct WindowDescription;

// Makes the Idle instance of a recognition control on a window that has just
// been built and hands it to the window system, which keeps it with the
// window. A second call for the same control replaces the first.
void createRecognitionControl(const WindowDescription& window, std::uint32_t control);
// The control's window is going away: stops dictation without a word, takes
// the instance from the window system and deletes it.
void destroyRecognitionControl(std::uint32_t window, std::uint32_t control);

// The control's operations, addressed by (window identity, control identity):
// the instance is found through the window system. Each is false when the
// instance is gone or its window no longer exists.
//
// Starts dictation: `language` 0 prefers the Simplified Chinese engine, 1 the
// English one; `engineKind` 0 the shared recognizer, 1 the in-process one.
// False at once for any other value, and while already Active (nothing
// changes then); false when the engine cannot start.
bool startRecognition(std::uint32_t window, std::uint32_t control, int language, int engineKind);
// Opens the engine's user-training window; false when Idle or when the engine
// has none.
bool showUserTraining(std::uint32_t window, std::uint32_t control);
// Stops and releases the dictation session; false when it was Idle.
bool stopRecognition(std::uint32_t window, std::uint32_t control);

// The handlers below act on the recognition control at (window, control),
// which the window's bindings name.
//
// Handler of 按钮2's clicked event: starts dictation (Chinese, shared
// recognizer) and opens the user-training window; results unused.
void OnRecognitionButtonClicked(std::uint32_t window, std::uint32_t control);
// Handler of MainWindow's can-be-closed event: stops dictation; no verdict,
// so the close always goes on.
void OnMainWindowCanClose(std::uint32_t window, std::uint32_t control);
// Handler of 语音识别1's destroyed event.
void OnRecognitionControlDestroyed(std::uint32_t window, std::uint32_t control);
