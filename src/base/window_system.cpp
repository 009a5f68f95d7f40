#include "base/window_system.h"

#include "base/identities.h"
#include "base/platform_services.h"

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

TextValue readEditBoxText() {
  WindowSystem* windows = platformServices().windows;
  if (windows == nullptr) return nullptr;
  return windows->readControlText(identity::kMainWindow, identity::kEditBox);
}
