#include "platform/linux/window_controls.h"

#include <string>

#include "base/text_encoding.h"

namespace {

// Buttons smaller than the theme's minimum (语音识别 at 56x32) lose the
// theme's padding and minimum size so that they keep their described size.
constexpr char kCompactButtonCss[] =
    "button.qiduo-compact { padding: 0; min-width: 0; min-height: 0; }";
constexpr char kCompactButtonClass[] = "qiduo-compact";

}  // namespace

void installControlStyles() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCompactButtonCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

GtkWidget* createControlWidget(const ControlDescription& control) {
  switch (control.kind) {
    case ControlKind::kEditBox: {
      GtkWidget* entry = gtk_entry_new();
      gtk_entry_set_max_length(GTK_ENTRY(entry), 0);  // no limit of its own
      gtk_entry_set_activates_default(GTK_ENTRY(entry), FALSE);
      gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);  // never wider than described
      const std::string text = gbkToUtf8(control.text);
      gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
      return entry;
    }
    case ControlKind::kPushButton: {
      const std::string caption = gbkToUtf8(control.text);
      GtkWidget* button = gtk_button_new_with_label(caption.c_str());
      gtk_widget_set_can_default(button, FALSE);
      GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
      // A wrapping label would make GtkFixed grow the button to the wrapped
      // height; a caption too wide is cut with an ellipsis instead.
      if (GTK_IS_LABEL(label)) gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
      return button;
    }
    case ControlKind::kSpeechRecognition: {
      // Holds a place on the window but is never seen and never focused.
      GtkWidget* area = gtk_drawing_area_new();
      gtk_widget_set_no_show_all(area, TRUE);
      return area;
    }
  }
  return nullptr;
}

void fitButton(GtkWidget* button, const Rect& place) {
  const bool wasVisible = gtk_widget_get_visible(button);
  gtk_widget_show(button);  // hidden widgets measure as 0x0
  int minWidth = 0;
  int minHeight = 0;
  gtk_widget_get_preferred_width(button, &minWidth, nullptr);
  gtk_widget_get_preferred_height_for_width(button, place.width, &minHeight, nullptr);
  if (minWidth > place.width || minHeight > place.height) {
    gtk_style_context_add_class(gtk_widget_get_style_context(button), kCompactButtonClass);
  }
  if (!wasVisible) gtk_widget_hide(button);
}
