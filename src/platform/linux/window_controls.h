// The GTK widgets of a window's controls, made from their descriptions at
// their described sizes.
#pragma once

#include <gtk/gtk.h>

#include "base/window_description.h"

// Once per screen, before the first window: the style that lets a button
// keep a described size smaller than the theme's minimum.
void installControlStyles();

// The widget of one control, not yet shown; null for an unknown kind.
// Sizes, placement, focus and signals are the window's business.
GtkWidget* createControlWidget(const ControlDescription& control);

// A button whose theme minimum exceeds its described size loses the theme's
// padding and minimum size (GtkFixed would otherwise grow it).
void fitButton(GtkWidget* button, const Rect& place);
