// The Linux program: the GTK backend behind the program's start routine.
#include "app/start_program.h"
#include "platform/linux/program.h"

int main() {
  // Allocated once and deliberately never destroyed: the start-up check and
  // the speech thread are detached and may still use it while the process
  // exits. platformServices() keeps pointing into it to the end.
  LinuxBackend& backend = *new LinuxBackend;
  installLinuxPlatform(backend);
  StartProgram();
  ShutDownProgram();
  return 0;
}
