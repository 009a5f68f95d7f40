// The Windows program around StartProgram: the platform's services are put
// in place, the program runs, and it is shut down.
#pragma once

class WindowSystem;

// Installs the fatal error box and the Win32 services, with `windows` as the
// window system, then runs StartProgram and ShutDownProgram. Returns the
// process exit code, 0.
int RunProgram(WindowSystem& windows);
