#include "conversation/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "base/decimal_digits.h"
#include "base/gbk_literals.h"
#include "base/local_time.h"
#include "base/platform_services.h"

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kDaysPerYear = 365;

constexpr bool isLeapYear(long long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysInMonth(long long year, int month) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

constexpr long long floorDiv(long long a, long long b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Days from 0001-01-01 to the given date, proleptic Gregorian.
constexpr long long dayOrdinal(long long year, int month, int day) {
  const long long before = year - 1;
  long long days =
      before * kDaysPerYear + floorDiv(before, 4) - floorDiv(before, 100) + floorDiv(before, 400);
  for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
  return days + day - 1;
}

constexpr long long kOrdinalOfDayZero = dayOrdinal(1899, 12, 30);

struct CalendarDate {
  int year;
  int month;
  int day;
};

// The date of an ordinal of dayOrdinal(), taken apart by whole 400-, 100-,
// 4- and 1-year cycles. Only called with ordinals of the clamped range.
CalendarDate dateOfOrdinal(long long ordinal) {
  long long rest = ordinal;
  const long long cycles400 = rest / kDaysPer400Years;
  rest %= kDaysPer400Years;
  // The last day of a 400-year cycle would count as a fifth century, and the
  // last of a 4-year cycle as a fifth year: both are day 365 of a leap year.
  const long long centuries = std::min(rest / kDaysPer100Years, 3LL);
  rest -= centuries * kDaysPer100Years;
  const long long cycles4 = rest / kDaysPer4Years;
  rest %= kDaysPer4Years;
  const long long years = std::min(rest / kDaysPerYear, 3LL);
  rest -= years * kDaysPerYear;

  const long long year = cycles400 * 400 + centuries * 100 + cycles4 * 4 + years + 1;
  // Days of the year before each month, in a common and in a leap year.
  static constexpr int kDaysBefore[2][13] = {
      {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
  const int* before = kDaysBefore[isLeapYear(year) ? 1 : 0];
  int month = 1;
  while (rest >= before[month]) ++month;
  return {static_cast<int>(year), month, static_cast<int>(rest - before[month - 1]) + 1};
}

DateTimeValue dateTimeOf(const LocalTime& t) {
  const long long days = dayOrdinal(t.year, std::clamp(t.month, 1, 12), t.day) - kOrdinalOfDayZero;
  const double time =
      (t.hour * 3600 + t.minute * 60 + t.second) / static_cast<double>(kSecondsPerDay);
  // Before day 0 the time of day is the magnitude of the fraction, as the
  // components read it back.
  return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

class TextWriter {
 public:
  void number(int value) { length_ += writeDecimal(buffer_ + length_, value); }
  void fragment(const char* bytes) {
    const std::size_t size = std::strlen(bytes);
    std::memcpy(buffer_ + length_, bytes, size);
    length_ += size;
  }
  TextValue toText() const { return copyToText(buffer_, length_); }

 private:
  // Years have at most 4 digits, the other numbers 2, the six fragments 2
  // bytes each: 26 bytes at most. The rest is margin.
  char buffer_[40] = {};
  std::size_t length_ = 0;
};

}  // namespace

DateTimeValue currentDateTime() {
  Clock* clock = platformServices().clock;
  if (clock != nullptr) return dateTimeOf(clock->now());

  const std::time_t now = std::time(nullptr);
  const std::tm* local = now == static_cast<std::time_t>(-1) ? nullptr : std::localtime(&now);
  if (local == nullptr) return 0.0;  // no time to be had: day 0
  return dateTimeOf({local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                     local->tm_min, std::min(local->tm_sec, 59)});
}

DateTimeComponents componentsOf(DateTimeValue value) {
  if (std::isnan(value)) value = 0.0;
  value = std::clamp(value, kEarliestDateTime, kLatestDateTime);

  constexpr double kHalfSecond = 0.5 / kSecondsPerDay;
  value += value < 0.0 ? -kHalfSecond : kHalfSecond;
  const double whole = std::trunc(value);
  const int dayNumber = static_cast<int>(whole);
  // The fraction is below one day, so the cut is at most 86399; the bound
  // only keeps the hour in 0..23 should rounding ever say otherwise.
  const int secondOfDay =
      std::min(static_cast<int>(std::fabs(value - whole) * kSecondsPerDay), kSecondsPerDay - 1);

  const CalendarDate date = dateOfOrdinal(kOrdinalOfDayZero + dayNumber);
  DateTimeComponents c{};
  c.year = date.year;
  c.month = date.month;
  c.day = date.day;
  c.hour = secondOfDay / 3600;
  c.minute = secondOfDay / 60 % 60;
  c.second = secondOfDay % 60;
  c.dayOfWeek = ((dayNumber + 6) % 7 + 7) % 7 + 1;
  return c;
}

int hourOf(DateTimeValue value) { return componentsOf(value).hour; }

int dayOfWeekOf(DateTimeValue value) { return componentsOf(value).dayOfWeek; }

TextValue integerToText(std::int32_t value) {
  char buffer[12];
  return copyToText(buffer, writeDecimal(buffer, value));
}

TextValue dateTimeToText(DateTimeValue value) {
  const DateTimeComponents c = componentsOf(value);
  TextWriter text;
  text.number(c.year);
  text.fragment(gbk::kYear);
  text.number(c.month);
  text.fragment(gbk::kMonth);
  text.number(c.day);
  text.fragment(gbk::kDay);
  if (c.hour != 0 || c.minute != 0 || c.second != 0) {
    text.number(c.hour);
    text.fragment(gbk::kHour);
  }
  if (c.minute != 0 || c.second != 0) {
    text.number(c.minute);
    text.fragment(gbk::kMinute);
  }
  if (c.second != 0) {
    text.number(c.second);
    text.fragment(gbk::kSecond);
  }
  return text.toText();
}
