// The program's icon on its windows, in every size it has; a window without
// one just shows the desktop's default.
#pragma once

#include <gtk/gtk.h>

class ProgramIcon {
 public:
  // Gives the window the icon once its first frame is out: a window manager
  // shows it as soon as it arrives, and decoding it first would hold the
  // first frame up.
  void setAfterFirstFrame(GtkWidget* window);
  // Gives the window the icon now.
  void set(GtkWindow* window);

 private:
  static gboolean onFirstDraw(GtkWidget* window, cairo_t* cr, gpointer self);
  static gboolean setWhenIdle(gpointer pending);

  bool registered_ = false;  // the compiled-in icon resources
};
