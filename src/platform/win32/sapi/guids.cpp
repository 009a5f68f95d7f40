// The one definition of SAPI's class and interface identifiers in the program:
// after initguid.h, sapi.h defines the GUIDs instead of declaring them.
#include <windows.h>
// windows.h first: sapi.h needs its types.
#include <initguid.h>
// initguid.h before sapi.h.
#include <sapi.h>
