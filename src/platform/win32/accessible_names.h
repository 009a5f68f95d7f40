// Names that screen readers give controls whose own text does not name them
// (an edit box), set as Microsoft Active Accessibility annotations.
#pragma once

#include <windows.h>

// Gives the control's client object the name; false when the system's
// accessibility support cannot annotate it (the control keeps its default).
bool setAccessibleName(HWND control, const wchar_t* name);

// Removes the name again; called while the control is being destroyed.
void clearAccessibleName(HWND control);
