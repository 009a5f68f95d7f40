#include "platform/linux/font_fit.h"

#include <cstdio>

namespace {

// Sizes are tried downwards in these steps, no lower than the floor: below
// it a caption would be unreadable anyway and the ellipsis is the lesser evil.
constexpr double kStepPoints = 0.5;
constexpr double kFloorPoints = 6.0;

// A widget's style is current once looked up; its padding and border are
// read from it.
GtkBorder chromeOf(GtkWidget* widget) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget);
  const GtkStateFlags state = gtk_style_context_get_state(context);
  GtkBorder padding;
  GtkBorder border;
  gtk_style_context_get_padding(context, state, &padding);
  gtk_style_context_get_border(context, state, &border);
  return {static_cast<gint16>(padding.left + border.left),
          static_cast<gint16>(padding.right + border.right),
          static_cast<gint16>(padding.top + border.top),
          static_cast<gint16>(padding.bottom + border.bottom)};
}

// The room a control's text has inside its described place.
void roomFor(GtkWidget* widget, const Rect& place, int* width, int* height) {
  GtkBorder chrome = chromeOf(widget);
  if (GTK_IS_BIN(widget) && gtk_bin_get_child(GTK_BIN(widget)) != nullptr) {
    const GtkBorder inner = chromeOf(gtk_bin_get_child(GTK_BIN(widget)));
    chrome.left = static_cast<gint16>(chrome.left + inner.left);
    chrome.right = static_cast<gint16>(chrome.right + inner.right);
    chrome.top = static_cast<gint16>(chrome.top + inner.top);
    chrome.bottom = static_cast<gint16>(chrome.bottom + inner.bottom);
  }
  *width = place.width - chrome.left - chrome.right;
  *height = place.height - chrome.top - chrome.bottom;
}

// The widget whose font draws the control's text: a button's caption label,
// or the edit box itself.
GtkWidget* textWidget(GtkWidget* control) {
  if (GTK_IS_BIN(control) && gtk_bin_get_child(GTK_BIN(control)) != nullptr) {
    return gtk_bin_get_child(GTK_BIN(control));
  }
  return control;
}

}  // namespace

WindowFontFit::~WindowFontFit() {
  if (provider_ != nullptr) g_object_unref(provider_);
}

void WindowFontFit::add(GtkWidget* control, const Rect& place) {
  controls_.push_back({control, place});
}

// GTK lays the new size out only at the next frame, so the sizes are tried
// with Pango on the desktop's font, in the controls' own Pango contexts.
void WindowFontFit::fit() {
  if (controls_.empty()) return;
  const PangoFontDescription* desktop =
      pango_context_get_font_description(gtk_widget_get_pango_context(controls_.front().widget));
  if (desktop == nullptr) return;
  const bool absolute = pango_font_description_get_size_is_absolute(desktop) != FALSE;
  const double desktopSize =
      static_cast<double>(pango_font_description_get_size(desktop)) / PANGO_SCALE;
  // When everything fits at the desktop's size (as at GTK's own "Sans 10")
  // the window is exactly as the desktop draws it.
  const double room = roomAt(desktop, desktopSize, absolute);
  if (room >= 1) return;
  // Text grows about in proportion to its size: start one step above the
  // proportional size and go down from there (each size tried loads a font).
  const double floor = absolute ? kFloorPoints * 4 / 3 : kFloorPoints;
  const double proportional =
      static_cast<int>(desktopSize * room / kStepPoints) * kStepPoints + kStepPoints;
  double size = proportional < desktopSize - kStepPoints ? proportional : desktopSize - kStepPoints;
  while (size > floor && roomAt(desktop, size, absolute) < 1) size -= kStepPoints;
  useSize(size > floor ? size : floor, absolute);
}

double WindowFontFit::roomAt(const PangoFontDescription* desktop, double size,
                             bool absolute) const {
  PangoFontDescription* font = pango_font_description_copy(desktop);
  const int pangoSize = static_cast<int>(size * PANGO_SCALE + 0.5);
  if (absolute) {
    pango_font_description_set_absolute_size(font, pangoSize);
  } else {
    pango_font_description_set_size(font, pangoSize);
  }
  double tightest = 2;
  for (const Control& control : controls_) {
    int width = 0;
    int height = 0;
    roomFor(control.widget, control.place, &width, &height);
    GtkWidget* text = textWidget(control.widget);
    PangoContext* context = gtk_widget_get_pango_context(text);
    int needWidth = 0;
    int needHeight = 0;
    if (GTK_IS_ENTRY(control.widget)) {
      // An edit line scrolls sideways: only its line has to fit.
      PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
      needHeight = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                                pango_font_metrics_get_descent(metrics));
      pango_font_metrics_unref(metrics);
    } else {
      const char* caption = GTK_IS_LABEL(text) ? gtk_label_get_text(GTK_LABEL(text)) : "";
      PangoLayout* layout = pango_layout_new(context);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_text(layout, caption, -1);
      pango_layout_get_pixel_size(layout, &needWidth, &needHeight);
      g_object_unref(layout);
    }
    if (needWidth > 0 && static_cast<double>(width) / needWidth < tightest) {
      tightest = static_cast<double>(width) / needWidth;
    }
    if (needHeight > 0 && static_cast<double>(height) / needHeight < tightest) {
      tightest = static_cast<double>(height) / needHeight;
    }
  }
  pango_font_description_free(font);
  return tightest;
}

void WindowFontFit::useSize(double size, bool absolute) {
  // Written with a '.' whatever the locale's decimal separator.
  char css[64];
  const int tenths = static_cast<int>(size * 10 + 0.5);
  std::snprintf(css, sizeof css, "* { font-size: %d.%d%s; }", tenths / 10, tenths % 10,
                absolute ? "px" : "pt");
  if (provider_ == nullptr) {
    provider_ = gtk_css_provider_new();
    for (const Control& control : controls_) {
      gtk_style_context_add_provider(gtk_widget_get_style_context(control.widget),
                                     GTK_STYLE_PROVIDER(provider_),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
  }
  gtk_css_provider_load_from_data(provider_, css, -1, nullptr);
}
