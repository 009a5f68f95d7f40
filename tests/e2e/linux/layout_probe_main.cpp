// Test-only: the Linux program as built, which also prints, once its main
// window is first drawn, how GTK laid out each control's text: one line per
// control on stdout,
//   control KIND x y w h font="FAMILY SIZE" ellipsized=0|1 lines=N
//           text=W H box=X Y W H
// where text is the laid-out text's logical size and box the room GTK gave
// it (the label's allocation inside a button, the text area of an edit
// box), in the control's coordinates. The driver judges whether each fits.
#include <gtk/gtk.h>

#include <cstdio>

#include "app/start_program.h"
#include "platform/linux/program.h"

namespace {

void printFont(GtkWidget* widget) {
  const PangoFontDescription* font =
      pango_context_get_font_description(gtk_widget_get_pango_context(widget));
  char* name = pango_font_description_to_string(font);
  std::printf(" font=\"%s\"", name);
  g_free(name);
}

void reportButton(GtkWidget* button) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
  if (label == nullptr || !GTK_IS_LABEL(label)) return;
  GtkAllocation outer;
  GtkAllocation inner;
  gtk_widget_get_allocation(button, &outer);
  gtk_widget_get_allocation(label, &inner);
  PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  std::printf("control button %d %d %d %d", outer.x, outer.y, outer.width, outer.height);
  printFont(label);
  std::printf(" ellipsized=%d lines=%d text=%d %d box=%d %d %d %d caption=%s\n",
              pango_layout_is_ellipsized(layout) ? 1 : 0, pango_layout_get_line_count(layout),
              logical.width, logical.height, inner.x - outer.x, inner.y - outer.y, inner.width,
              inner.height, gtk_label_get_text(GTK_LABEL(label)));
}

void reportEntry(GtkWidget* entry) {
  GtkAllocation outer;
  gtk_widget_get_allocation(entry, &outer);
  GdkRectangle area;
  gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
  PangoLayout* layout = gtk_entry_get_layout(GTK_ENTRY(entry));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  int x = 0;
  int y = 0;
  gtk_entry_get_layout_offsets(GTK_ENTRY(entry), &x, &y);
  std::printf("control entry %d %d %d %d", outer.x, outer.y, outer.width, outer.height);
  printFont(entry);
  // The line's own top and height against the text area's.
  std::printf(" ellipsized=%d lines=%d text=%d %d box=%d %d %d %d top=%d\n",
              pango_layout_is_ellipsized(layout) ? 1 : 0, pango_layout_get_line_count(layout),
              logical.width, logical.height, area.x, area.y, area.width, area.height,
              y + logical.y);
}

void reportWidget(GtkWidget* widget, gpointer) {
  if (!gtk_widget_get_visible(widget)) return;
  if (GTK_IS_BUTTON(widget)) {
    reportButton(widget);
  } else if (GTK_IS_ENTRY(widget)) {
    reportEntry(widget);
  } else if (GTK_IS_CONTAINER(widget)) {
    gtk_container_foreach(GTK_CONTAINER(widget), reportWidget, nullptr);
  }
}

gboolean report(gpointer window) {
  GtkAllocation client;
  gtk_widget_get_allocation(GTK_WIDGET(window), &client);
  std::printf("window %d %d scale=%d\n", client.width, client.height,
              gtk_widget_get_scale_factor(GTK_WIDGET(window)));
  gtk_container_foreach(GTK_CONTAINER(window), reportWidget, nullptr);
  std::printf("end\n");
  std::fflush(stdout);
  return G_SOURCE_REMOVE;
}

gboolean onFirstDraw(GtkWidget* window, cairo_t*, gpointer) {
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onFirstDraw), nullptr);
  g_idle_add(report, window);
  return FALSE;
}

// Watches for the main window (the first plain toplevel) until it is there.
gboolean watchForWindow(gpointer) {
  GList* toplevels = gtk_window_list_toplevels();
  bool found = false;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (GTK_IS_DIALOG(window) ||
        gtk_window_get_window_type(GTK_WINDOW(window)) != GTK_WINDOW_TOPLEVEL) {
      continue;
    }
    g_signal_connect_after(window, "draw", G_CALLBACK(onFirstDraw), nullptr);
    gtk_widget_queue_draw(window);  // in case it was drawn already
    found = true;
    break;
  }
  g_list_free(toplevels);
  return found ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  LinuxBackend& backend = *new LinuxBackend;  // never destroyed, as in the program's main
  installLinuxPlatform(backend);
  // Runs once the program's loop runs, before its window is first drawn.
  g_timeout_add(1, watchForWindow, nullptr);
  StartProgram();
  ShutDownProgram();
  return 0;
}
