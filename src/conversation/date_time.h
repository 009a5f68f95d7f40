// Date-times and the numbers and texts made from them for the clock replies.
#pragma once

#include <cstdint>

#include "base/text_value.h"

// Days since 1899-12-30 00:00 (day 0, a Saturday); the fraction is the time
// of day (0.25 is 06:00). Local wall-clock time, proleptic Gregorian
// calendar. For a negative value the fraction counts forward from the start
// of its day, so -1.25 is 1899-12-29 06:00.
using DateTimeValue = double;

// The range the conversions handle: 0100-01-01 to 9999-12-31 00:00. Values
// beyond it are clamped to it.
constexpr DateTimeValue kEarliestDateTime = -657434.0;
constexpr DateTimeValue kLatestDateTime = 2958465.0;

struct DateTimeComponents {
  int year;
  int month;  // 1..12
  int day;    // 1..31
  int hour;   // 0..23
  int minute;
  int second;
  int dayOfWeek;  // 1 Sunday .. 7 Saturday
};

// The platform clock's local time to the whole second. Without a clock in
// the platform services it falls back to the C library's local time.
DateTimeValue currentDateTime();

// The value brought to the nearest whole second and split into calendar
// components. NaN, which no clock gives, is read as day 0 (1899-12-30
// 00:00:00); infinities clamp like any other out-of-range value.
DateTimeComponents componentsOf(DateTimeValue value);

int hourOf(DateTimeValue value);
int dayOfWeekOf(DateTimeValue value);

// The "%d" form: "-5", "0", "2147483647". A fresh text, never null.
TextValue integerToText(std::int32_t value);

// "2018年2月28日1时49分24秒": the date, then the time down to its last
// non-zero component ("...13时", "...9时5分", nothing at midnight). A fresh
// text of at most 26 bytes, never null.
TextValue dateTimeToText(DateTimeValue value);
