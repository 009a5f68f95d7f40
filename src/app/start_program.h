// Start-up and shut-down of the program.
#pragma once

// The start-up sequence: prepare the platform, create the Voice and register
// its exit routine, load MainWindow and run the event loop until the window
// is gone. Always returns 0; a start-up failure ends the process through
// fatalRuntimeError instead.
int StartProgram();

// Normal shut-down after StartProgram has returned: the exit routines run
// once, in order, then the platform is taken down.
void ShutDownProgram();
