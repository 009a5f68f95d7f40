#include "base/window_system.h"

bool loadStartWindow(WindowSystem& windows, const WindowDescription& window) {
  if (!windows.createWindow(window)) return false;
  const EventKind loadingEvents[] = {EventKind::kCreated, EventKind::kMoved, EventKind::kResized};
  for (EventKind event : loadingEvents) {
    if (!windows.windowExists(window.identity)) return true;
    raiseEvent(window, window.identity, event);
  }
  if (windows.windowExists(window.identity)) windows.showWindow(window.identity);
  return true;
}
