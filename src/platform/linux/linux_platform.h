// The Linux platform as a whole: fills platformServices() with the GTK
// window system, notices, browser, clock and espeak-ng speech, and installs
// the GTK error box.
#pragma once

void installLinuxPlatform();
