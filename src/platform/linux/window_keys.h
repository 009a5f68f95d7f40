// The window's own keys (Tab and Shift+Tab along the focus order, Esc to
// close, and the keys GTK would otherwise use to move the focus or click a
// default button), taken before the focused control sees them.
#pragma once

#include <gtk/gtk.h>

#include "platform/linux/loaded_window.h"

// True when the key was the window's and has been handled.
bool handleWindowKey(GtkWindowSystem::LoadedWindow& loaded, GdkEventKey* event);
