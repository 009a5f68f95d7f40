#include "platform/linux/frame_placement.h"

#include <gdk/gdkx.h>

namespace {

// How long the window is watched after it is mapped, to make its outer
// frame the described size and centred under a window manager.
constexpr guint kFrameTickMs = 50;
constexpr int kFrameMinTicks = 10;  // window managers decorate a little late
constexpr int kFrameMaxTicks = 40;

GdkRectangle screenArea() {
  GdkRectangle area{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &area);
  return area;
}

bool placesItself(GtkWidget* window) {
  return GDK_IS_X11_DISPLAY(gtk_widget_get_display(window)) != FALSE;
}

}  // namespace

void FramePlacement::place(GtkWidget* window, GtkWidget* content,
                           const WindowDescription& description) {
  window_ = window;
  content_ = content;
  description_ = &description;
  const GdkRectangle screen = screenArea();
  targetLeft_ = screen.x + centredCoordinate(screen.width, description.width);
  targetTop_ = screen.y + centredCoordinate(screen.height, description.height);
  if (placesItself(window)) gtk_window_move(GTK_WINDOW(window), targetLeft_, targetTop_);
  g_signal_connect(window, "map-event", G_CALLBACK(onMap), this);
}

void FramePlacement::stop() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = 0;
}

gboolean FramePlacement::onMap(GtkWidget* window, GdkEvent*, gpointer self) {
  auto* placement = static_cast<FramePlacement*>(self);
  if (!placesItself(window)) return FALSE;
  if (placement->timer_ == 0 && placement->ticks_ == 0) {
    placement->timer_ = g_timeout_add(kFrameTickMs, onTick, placement);
  }
  return FALSE;
}

gboolean FramePlacement::onTick(gpointer self) {
  auto* placement = static_cast<FramePlacement*>(self);
  if (placement->tick()) return G_SOURCE_CONTINUE;
  placement->timer_ = 0;
  return G_SOURCE_REMOVE;
}

// Under a window manager the frame adds to the window; shrink the window by
// the frame so that the frame has the described size, and keep the frame's
// top-left at the centred place. With no window manager both already hold.
// False once there is nothing more to watch.
bool FramePlacement::tick() {
  GdkWindow* gdkWindow = gtk_widget_get_window(window_);
  ++ticks_;
  if (gdkWindow == nullptr) return false;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdkWindow, &frame);
  const WindowDescription& description = *description_;
  const bool sizeRight = frame.width == description.width && frame.height == description.height;
  const bool placeRight = frame.x == targetLeft_ && frame.y == targetTop_;
  if (sizeRight && placeRight && ticks_ >= kFrameMinTicks) return false;
  if (!sizeRight) {
    const int width = description.width - (frame.width - gdk_window_get_width(gdkWindow));
    const int height = description.height - (frame.height - gdk_window_get_height(gdkWindow));
    if (width > 0 && height > 0) {
      // A fixed-size window keeps min = max = the larger of its default size
      // and its request, so all three change together.
      gtk_widget_set_size_request(content_, width, height);
      gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
      gtk_window_resize(GTK_WINDOW(window_), width, height);
    }
  }
  if (!placeRight) gtk_window_move(GTK_WINDOW(window_), targetLeft_, targetTop_);
  return ticks_ < kFrameMaxTicks;
}
