/* Reference GTK 3 programs for ./bench, the floor Qiduo is measured against.
 *   ref_gtk empty    an empty, fixed-size 532x250 window
 *   ref_gtk dialog   the same window with one button (where Qiduo has 确定)
 *                    that opens a modal message dialog
 *   ref_gtk controls the same window with Qiduo's three controls, captions
 *                    and places: an entry, 确定 and 语音识别 (which do nothing)
 * Plain C against GTK 3, nothing else linked in. */
#include <gtk/gtk.h>
#include <string.h>

static void open_dialog(GtkButton* button, gpointer window) {
  (void)button;
  GtkWidget* dialog =
      gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                             GTK_BUTTONS_OK, "%s", "我的名字是奇朵");
  gtk_window_set_title(GTK_WINDOW(dialog), "提示");
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

int main(int argc, char** argv) {
  const int with_dialog = argc > 1 && strcmp(argv[1], "dialog") == 0;
  const int with_controls = argc > 1 && strcmp(argv[1], "controls") == 0;
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "reference");
  gtk_window_set_default_size(GTK_WINDOW(window), 532, 250);
  gtk_widget_set_size_request(window, 532, 250);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  if (with_dialog) {
    GtkWidget* fixed = gtk_fixed_new();
    GtkWidget* button = gtk_button_new_with_label("确定");
    gtk_widget_set_size_request(button, 104, 48);
    gtk_fixed_put(GTK_FIXED(fixed), button, 208, 104);
    g_signal_connect(button, "clicked", G_CALLBACK(open_dialog), window);
    gtk_container_add(GTK_CONTAINER(window), fixed);
  }
  if (with_controls) {
    GtkWidget* fixed = gtk_fixed_new();
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, 240, 40);
    gtk_fixed_put(GTK_FIXED(fixed), entry, 120, 16);
    GtkWidget* ok = gtk_button_new_with_label("确定");
    gtk_widget_set_size_request(ok, 104, 48);
    gtk_fixed_put(GTK_FIXED(fixed), ok, 208, 104);
    GtkWidget* listen = gtk_button_new_with_label("语音识别");
    gtk_widget_set_size_request(listen, 56, 32);
    gtk_fixed_put(GTK_FIXED(fixed), listen, 336, 88);
    gtk_container_add(GTK_CONTAINER(window), fixed);
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
