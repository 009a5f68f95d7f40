/*
 * Reads the local time, year down to the second, with GetLocalTime.
 */
#include "platform/win32/clock.h"

#include <windows.h>

LocalTime Win32Clock::now() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  return LocalTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}
