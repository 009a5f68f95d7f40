// The exit-routine list: routines run once, in registration order, at normal
// shut-down. Registering a routine twice changes nothing; the fatal path
// empties the list without running it.
#pragma once

using ExitRoutine = void (*)();

void registerExitRoutine(ExitRoutine routine);
// Runs every routine once, in order, then empties the list.
void runExitRoutines();
void clearExitRoutines();
