// Any double through the date-time components and dateTimeToText, and any
// 32-bit integer through integerToText. Checks the ranges of the components,
// the text against the components, and that the components name the value
// to the nearest second.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/gbk_literals.h"
#include "conversation/date_time.h"

namespace {

void check(bool condition, const char* what, double value) {
  if (condition) return;
  std::fprintf(stderr, "%s for %.17g\n", what, value);
  std::abort();
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(int y, int m) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kLengths[m - 1];
}

// Days from 1899-12-30, counted from a known day, 2000-01-01 (day 36526):
// whole 400-year cycles of 146097 days, then year by year.
long long dayNumber(int y, int m, int d) {
  long long days = 36526;
  int from = 2000;
  while (y - from >= 400) {
    from += 400;
    days += 146097;
  }
  while (from - y >= 400) {
    from -= 400;
    days -= 146097;
  }
  for (int year = from; year < y; ++year) days += isLeap(year) ? 366 : 365;
  for (int year = y; year < from; ++year) days -= isLeap(year) ? 366 : 365;
  for (int month = 1; month < m; ++month) days += monthLength(y, month);
  return days + d - 1;
}

std::string expectedText(const DateTimeComponents& c) {
  char buffer[64];
  std::string text;
  auto add = [&](int number, const char* fragment) {
    std::snprintf(buffer, sizeof buffer, "%d", number);
    text += buffer;
    text += fragment;
  };
  add(c.year, gbk::kYear);
  add(c.month, gbk::kMonth);
  add(c.day, gbk::kDay);
  if (c.hour != 0 || c.minute != 0 || c.second != 0) add(c.hour, gbk::kHour);
  if (c.minute != 0 || c.second != 0) add(c.minute, gbk::kMinute);
  if (c.second != 0) add(c.second, gbk::kSecond);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, data, size < 8 ? size : 8);
  double value;
  std::memcpy(&value, bytes, sizeof value);

  const DateTimeComponents c = componentsOf(value);
  check(c.year >= 100 && c.year <= 9999, "year", value);
  check(c.month >= 1 && c.month <= 12, "month", value);
  check(c.day >= 1 && c.day <= monthLength(c.year, c.month), "day", value);
  check(c.hour >= 0 && c.hour <= 23, "hour", value);
  check(c.minute >= 0 && c.minute <= 59, "minute", value);
  check(c.second >= 0 && c.second <= 59, "second", value);
  check(c.dayOfWeek >= 1 && c.dayOfWeek <= 7, "day of week", value);
  check(hourOf(value) == c.hour, "hourOf", value);
  check(dayOfWeekOf(value) == c.dayOfWeek, "dayOfWeekOf", value);

  // The components name the (clamped) value to within half a second; a
  // negative value counts its time of day from the magnitude.
  double clamped = std::isnan(value) ? 0.0 : value;
  clamped = std::fmin(std::fmax(clamped, kEarliestDateTime), kLatestDateTime);
  const long long days = dayNumber(c.year, c.month, c.day);
  const double time = (c.hour * 3600 + c.minute * 60 + c.second) / 86400.0;
  const double named = clamped < 0.0 ? -(std::fabs(static_cast<double>(days)) + time)
                                     : static_cast<double>(days) + time;
  check(std::fabs(clamped - named) <= 0.5 / 86400 + 1e-8, "not the nearest second", value);
  // 1899-12-30 was a Saturday.
  check(c.dayOfWeek == static_cast<int>(((days % 7) + 7 + 6) % 7) + 1, "weekday", value);

  const TextValue text = dateTimeToText(value);
  check(text != nullptr, "null text", value);
  check(std::strlen(text) <= 26, "text longer than 26 bytes", value);
  check(expectedText(c) == text, "text differs from the components", value);
  releaseText(text);

  std::int32_t integer;
  std::memcpy(&integer, bytes, sizeof integer);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%d", static_cast<int>(integer));
  const TextValue digits = integerToText(integer);
  check(digits != nullptr && std::strcmp(digits, expected) == 0, "integerToText", integer);
  releaseText(digits);
  return 0;
}
