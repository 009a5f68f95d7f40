// The clock on Linux: the local time of the C library.
#pragma once

#include "base/local_time.h"

class LocalClock final : public Clock {
 public:
  LocalTime now() override;
};
