// The Linux platform as a whole: fills platformServices() with the GTK
// window system, notices, browser and clock, espeak-ng speech and
// pocketsphinx dictation, and installs the GTK error box.
#pragma once

void installLinuxPlatform();
