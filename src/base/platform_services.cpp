#include "base/platform_services.h"

PlatformServices& platformServices() {
  static PlatformServices services;
  return services;
}
