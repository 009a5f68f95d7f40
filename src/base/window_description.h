// A window as data: identities, places, sizes, texts, flags, stacking order,
// focus order and event bindings. Each platform builds its native window from
// one of these; nothing platform-specific lives here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/text_value.h"

enum class ControlKind {
  kEditBox,            // single-line, scrolls sideways, no limit of its own
  kPushButton,         // ordinary push button, never a default button
  kSpeechRecognition,  // hidden window that only receives the recognizer's notices
};

enum class EventKind {
  kCreated,      // the window and its controls exist; raised before it is first shown
  kMoved,        // raised once after kCreated while loading; the program binds none
  kResized,      // likewise
  kCanBeClosed,  // every close request; a verdict of kRefuse keeps the window
  kClicked,      // a button reported a click (mouse, or Space while focused)
  kRecognized,   // the recognition control recognised a phrase
  kDestroyed,    // raised for each control as its window is destroyed
};

enum class Verdict { kNone, kAllow, kRefuse };

// A handler gets the event's argument, passed by reference: for kRecognized
// the variable holding the recognised text (the handler may read it or put a
// text of its own there); null for every other event.
using EventHandler = Verdict (*)(TextValue* argument);

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct ControlDescription {
  std::uint32_t identity;
  const char* name;  // UTF-8, for diagnostics and accessibility ids
  ControlKind kind;
  Rect place;  // in the window's client-area coordinates
  TextValue text;
  bool visible;
  bool enabled;
  bool tabStop;
  // What screen readers call the control when its text does not say it (an
  // edit box); null keeps the platform's own name, e.g. a button's caption.
  TextValue accessibleName = nullptr;
};

struct EventBinding {
  std::uint32_t object;  // the window's or a control's identity
  EventKind event;
  EventHandler handler;
};

struct WindowDescription {
  std::uint32_t identity;
  const char* name;  // UTF-8
  int storedLeft;    // stored but unused: the window is centred
  int storedTop;
  int width;  // outer size of the frame
  int height;
  TextValue title;
  bool resizable;
  bool maximizable;
  bool minimizable;
  // In stacking order, the first on top.
  const ControlDescription* controls;
  std::size_t controlCount;
  // Identities in focus order; only visible, enabled tab stops take part.
  const std::uint32_t* focusOrder;
  std::size_t focusOrderCount;
  const EventBinding* bindings;
  std::size_t bindingCount;
};

const ControlDescription* findControl(const WindowDescription& window, std::uint32_t identity);

// Runs the handler bound to (object, event) with the event's argument; an
// unbound event is dropped and gives kNone.
Verdict raiseEvent(const WindowDescription& window, std::uint32_t object, EventKind event,
                   TextValue* argument = nullptr);

// Whether a close request may go on: only a kRefuse verdict keeps the window.
bool closeRequestAllowed(const WindowDescription& window);

// The window's outer top-left: ((screen - size) / 2), truncated toward zero,
// negative when the screen is smaller than the window.
int centredCoordinate(int screenSize, int windowSize);

// The control that Tab (or Shift+Tab, backwards) moves the focus to from
// `current`, wrapping at the ends; 0 when no control takes the focus. From an
// identity outside the order it gives the first (or, backwards, the last).
std::uint32_t nextInFocusOrder(const WindowDescription& window, std::uint32_t current,
                               bool backwards);

// Checks a description before it is built: identities unique, every focus
// order entry a focusable control, every binding on a known object.
bool isValidWindowDescription(const WindowDescription& window);
