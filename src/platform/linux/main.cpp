// The Linux program: the GTK backend behind the program's start routine.
#include "app/start_program.h"
#include "platform/linux/linux_platform.h"

int main() {
  installLinuxPlatform();
  StartProgram();
  ShutDownProgram();
  return 0;
}
