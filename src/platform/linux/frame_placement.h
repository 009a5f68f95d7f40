// Where the main window's outer frame goes on X11: centred on the screen at
// the described outer size. Only an X11 window can place itself; under
// Wayland the compositor places every window and draws nothing around it.
#pragma once

#include <gtk/gtk.h>

#include "base/window_description.h"

class FramePlacement {
 public:
  FramePlacement() = default;
  ~FramePlacement() { stop(); }
  FramePlacement(const FramePlacement&) = delete;
  FramePlacement& operator=(const FramePlacement&) = delete;

  // Moves the window (not yet shown) to the centred place and, once it is
  // mapped, watches its frame for a while: a window manager adds its frame
  // to the window, and decorates a little late.
  void place(GtkWidget* window, GtkWidget* content, const WindowDescription& description);
  // The window is going away: no more watching.
  void stop();

 private:
  static gboolean onMap(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean onTick(gpointer self);
  bool tick();

  GtkWidget* window_ = nullptr;
  GtkWidget* content_ = nullptr;  // holds the window's size request
  const WindowDescription* description_ = nullptr;
  int targetLeft_ = 0;  // where the outer frame belongs, in screen coordinates
  int targetTop_ = 0;
  guint timer_ = 0;
  int ticks_ = 0;
};
