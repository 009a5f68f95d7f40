// What the program needs from the platform's windowing layer: build a window
// from its description, show it, run the event loop, read a control.
#pragma once

#include <cstdint>

#include "base/control_instances.h"
#include "base/text_value.h"
#include "base/window_description.h"

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Start-up's first step: everything the platform needs before a window can
  // exist (on Windows OleInitialize and the current directory, on Linux the
  // display). A failure ends the process through fatalRuntimeError.
  virtual void preparePlatform() = 0;
  // Normal shut-down's last step, after the exit routines have run.
  virtual void shutDownPlatform() = 0;

  // Creates the window hidden and centred, with its controls, from the
  // description. False when it cannot be built.
  virtual bool createWindow(const WindowDescription& window) = 0;
  virtual bool windowExists(std::uint32_t window) const = 0;
  // Shows the window in its normal state and activates it; the focus goes to
  // the first control of the focus order.
  virtual void showWindow(std::uint32_t window) = 0;
  // Runs until the last loaded window is gone. Close requests go through
  // closeRequestAllowed(); on destruction each control's kDestroyed event is
  // raised; when the last window has been destroyed the loop ends.
  virtual void runEventLoop() = 0;
  // A fresh copy of a control's text in GBK, or null when it is empty.
  virtual TextValue readControlText(std::uint32_t window, std::uint32_t control) = 0;
  // The instances the program keeps for the window's controls: there from
  // the window's creation until its controls' destroyed events have run (its
  // handlers may still find and delete them), then deleted with the window.
  // Null when no window of that identity was built.
  virtual ControlInstances* controlInstances(std::uint32_t window) = 0;
};

// Loads the start window: create it hidden, raise its created event, then
// the unbound moved and resized events, stopping if the window is gone, and
// only then show it. False when the window cannot be created.
bool loadStartWindow(WindowSystem& windows, const WindowDescription& window);
