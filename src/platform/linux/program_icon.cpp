#include "platform/linux/program_icon.h"

// The icon resources, compiled into the program (qiduo.gresource.xml).
extern "C" void qiduo_register_resource(void);

namespace {

constexpr const char* kIconResources[] = {
    "/org/qiduo/icons/16.png",
    "/org/qiduo/icons/32.png",
    "/org/qiduo/icons/48.png",
    "/org/qiduo/icons/64.png",
};

// A window whose icon is still to be set, and who sets it.
struct PendingIcon {
  ProgramIcon* icon;
  GtkWidget* window;  // a reference of its own until the icon is set
};

}  // namespace

void ProgramIcon::setAfterFirstFrame(GtkWidget* window) {
  g_signal_connect_after(window, "draw", G_CALLBACK(onFirstDraw), this);
}

void ProgramIcon::set(GtkWindow* window) {
  if (!registered_) {
    qiduo_register_resource();
    registered_ = true;
  }
  GList* icons = nullptr;
  for (const char* resource : kIconResources) {
    GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource, nullptr);
    if (icon != nullptr) icons = g_list_append(icons, icon);
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

gboolean ProgramIcon::onFirstDraw(GtkWidget* window, cairo_t* /*cr*/, gpointer self) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onFirstDraw), self);
  // At idle priority: after the frame has been drawn and sent.
  g_idle_add(setWhenIdle,
             new PendingIcon{static_cast<ProgramIcon*>(self), GTK_WIDGET(g_object_ref(window))});
  return FALSE;
}

gboolean ProgramIcon::setWhenIdle(gpointer data) {
  const auto* pending = static_cast<const PendingIcon*>(data);
  if (!gtk_widget_in_destruction(pending->window)) {
    pending->icon->set(GTK_WINDOW(pending->window));
  }
  g_object_unref(pending->window);
  delete pending;
  return G_SOURCE_REMOVE;
}
