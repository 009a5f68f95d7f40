// One font size for a window's text: the desktop's font, or, where a caption
// or the edit line would not fit its described box at the desktop's size, the
// largest smaller size of the same family at which every one fits. The boxes
// never grow; the text shrinks instead of being cut. The size is chosen once,
// when the window is built.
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

  // Chooses the size, once every control has been added.
  void fit();

 private:
  struct Control {
    GtkWidget* widget;
    Rect place;
  };

  // How much room the tightest control's text has at this size: 1 or more
  // when every text fits, less when one would be cut.
  double roomAt(const PangoFontDescription* desktop, double size, bool absolute) const;
  void useSize(double size, bool absolute);

  std::vector<Control> controls_;
  GtkCssProvider* provider_ = nullptr;  // the window's size, on every control
};
