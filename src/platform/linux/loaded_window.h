// One window the GTK window system has built from its description: its
// widgets by control identity, its focus, its frame's placement, its control
// instances, and what happens when it is closed or destroyed.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "base/control_instances.h"
#include "base/window_description.h"
#include "platform/linux/font_fit.h"
#include "platform/linux/frame_placement.h"
#include "platform/linux/window_system.h"

struct GtkWindowSystem::LoadedWindow {
  GtkWindowSystem* system = nullptr;
  const WindowDescription* description = nullptr;
  GtkWidget* window = nullptr;  // null once destroyed
  bool destroying = false;      // its controls' destroyed events are running
  ControlInstances instances;
  GtkWidget* fixed = nullptr;
  std::vector<std::pair<std::uint32_t, GtkWidget*>> controls;
  FramePlacement placement;
  WindowFontFit fontFit;

  GtkWidget* widgetOf(std::uint32_t identity) const {
    for (const auto& control : controls) {
      if (control.first == identity) return control.second;
    }
    return nullptr;
  }

  // The focused edit box, or null when the focus is elsewhere.
  GtkEntry* focusedEntry() const {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    return focus != nullptr && GTK_IS_ENTRY(focus) ? GTK_ENTRY(focus) : nullptr;
  }

  std::uint32_t focusedControl() const {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    for (const auto& control : controls) {
      if (control.second == focus) return control.first;
    }
    return 0;
  }

  bool focusIsOnButton() const {
    const ControlDescription* control = findControl(*description, focusedControl());
    return control != nullptr && control->kind == ControlKind::kPushButton;
  }

  void focusControl(std::uint32_t identity) {
    GtkWidget* widget = widgetOf(identity);
    if (widget != nullptr) gtk_widget_grab_focus(widget);
  }

  // Each control's destroyed event, in the description's order; the loop
  // ends once no window of the program is left.
  void destroyed() {
    placement.stop();
    window = nullptr;
    destroying = true;
    for (std::size_t i = 0; i < description->controlCount; ++i) {
      raiseEvent(*description, description->controls[i].identity, EventKind::kDestroyed);
    }
    destroying = false;
    instances.clear();  // those that no destroyed handler took
    system->windowDestroyed();
  }

  // The close button, Alt+F4 and Esc all come here.
  void requestClose() {
    if (window != nullptr && closeRequestAllowed(*description)) gtk_widget_destroy(window);
  }
};
