// One font size for a window's text: the desktop's font, or, where a caption
// or the edit line would not fit its described box at the desktop's size, the
// largest smaller size of the same family at which every one fits. The boxes
// never grow; the text shrinks instead of being cut.
#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "base/window_system.h"

class WindowFontFit {
 public:
  WindowFontFit() = default;
  ~WindowFontFit();
  WindowFontFit(const WindowFontFit&) = delete;
  WindowFontFit& operator=(const WindowFontFit&) = delete;

  // A control whose text has to fit its described place.
  void add(GtkWidget* control, const Rect& place);

  // Chooses the size now and again whenever the desktop's font or text
  // scaling changes.
  void start();

 private:
  struct Control {
    GtkWidget* widget;
    Rect place;
  };

  static void onSettingChanged(GObject*, GParamSpec*, gpointer data);
  void fit();
  bool allFit(const PangoFontDescription* desktop, double size, bool absolute) const;
  // The window's own size, or the desktop's for 0.
  void useSize(double size, bool absolute);

  std::vector<Control> controls_;
  bool started_ = false;
  GtkCssProvider* provider_ = nullptr;  // the window's size, on every control
  GtkSettings* settings_ = nullptr;
  gulong fontHandler_ = 0;
  gulong dpiHandler_ = 0;
};
