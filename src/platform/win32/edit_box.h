// The one-line edit box: an EDIT control whose client area is cut to one
// line of text, centred vertically in the box.
#pragma once

#include <windows.h>

// Subclasses `edit`, which keeps its original window procedure in its
// GWLP_USERDATA, and has its frame recalculated for the font it has now.
void makeOneLineEditBox(HWND edit);
