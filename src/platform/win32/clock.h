// The local time on Windows.
#pragma once

#include "base/local_time.h"

class Win32Clock : public Clock {
 public:
  LocalTime now() override;
};
