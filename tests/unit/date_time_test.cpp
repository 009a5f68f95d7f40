/*
 * Tests the date-time value: days since day 0 with the time of day as the fraction. The value is
 * turned into GBK text, into components, into an hour and into a weekday. The tests cover rounding
 * to the second, values below day 0, clamping at both ends of the range and NaN. Every day of the
 * range is checked against a separate calendar. currentDateTime is checked as it reads the fake
 * clock and, with no clock, the system's.
 */
#include "conversation/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "fakes/fake_platform.h"

namespace {

// The text in UTF-8, released.
std::string take(TextValue text) {
  EXPECT_NE(text, nullptr);
  std::string utf8 = gbkToUtf8(text);
  releaseText(text);
  return utf8;
}

// Days since 1899-12-30 of a date plus a time of day, as the clock gives them.
// 2018-02-28 is day 43159; 2018-01-01 is day 43101.
constexpr double at(int day, int hour, int minute, int second) {
  // E.g. at(43159, 1, 49, 24) adds 3600 + 2940 + 24 = 6564 seconds, so it is 43159 + 6564/86400,
  // about 43159.07597.
  return day + (hour * 3600 + minute * 60 + second) / 86400.0;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(IntegerToTextTest, WritesThePlainDecimalForm) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {9, "9"},
      {10, "10"},
      {-5, "-5"},
      {-10, "-10"},
      {2018, "2018"},
      {INT_MAX, "2147483647"},
      {INT_MIN, "-2147483648"},
  };
  // INT_MIN checks that the minus sign and all ten digits come out right even though its magnitude
  // does not fit in an int32.
  for (const auto& c : cases) EXPECT_EQ(take(integerToText(c.value)), c.text) << c.value;
}

// The hard-coded 43159.0759722 is about 0.002 s short of 1:49:24 (6563.998 s into the day);
// rounding to the nearest second still gives 24 s.
TEST(DateTimeToTextTest, WritesTheTimeDownToItsLastNonZeroComponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {at(43159, 0, 0, 0), u8"2018年2月28日"},
      {at(43159, 0, 5, 0), u8"2018年2月28日0时5分"},
      {at(43159, 13, 0, 0), u8"2018年2月28日13时"},
      {at(43159, 13, 0, 5), u8"2018年2月28日13时0分5秒"},
      {at(43159, 1, 49, 24), u8"2018年2月28日1时49分24秒"},
      {43159.0759722, u8"2018年2月28日1时49分24秒"},  // the reading rounded to the second
      {at(43162, 9, 5, 0), u8"2018年3月3日9时5分"},
      {at(43164, 0, 0, 5), u8"2018年3月5日0时0分5秒"},
      {at(43465, 23, 59, 59), u8"2018年12月31日23时59分59秒"},
      {0.0, u8"1899年12月30日"},
      {1.0, u8"1899年12月31日"},
      {2.0, u8"1900年1月1日"},
      {61.0, u8"1900年3月1日"},  // 1900 is no leap year
  };
  for (const auto& c : cases) EXPECT_EQ(take(dateTimeToText(c.value)), c.text) << c.value;
}

TEST(DateTimeToTextTest, TheLongestTextIs26Bytes) {
  const TextValue text = dateTimeToText(at(43465, 23, 59, 59));
  // textLength counts GBK bytes: 14 digits plus 6 two-byte hanzi make 26.
  EXPECT_EQ(textLength(text), 26u);
  releaseText(text);
}

TEST(DateTimeComponentsTest, RoundsToTheNearestSecond) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {43159.0 + 0.4 / 86400, u8"2018年2月28日"},
      {43159.0 + 0.6 / 86400, u8"2018年2月28日0时0分1秒"},
      {43159.0 + 86399.4 / 86400, u8"2018年2月28日23时59分59秒"},
      {43159.0 + 86399.6 / 86400, u8"2018年3月1日"},  // into the next day
  };
  for (const auto& c : cases) EXPECT_EQ(take(dateTimeToText(c.value)), c.text) << c.value;
}

TEST(DateTimeComponentsTest, HourOfTheDay) {
  const struct {
    double value;
    int hour;
  } cases[] = {
      {at(43159, 0, 0, 0), 0},   {at(43159, 0, 59, 59), 0},   {at(43159, 1, 0, 0), 1},
      {at(43159, 13, 0, 0), 13}, {at(43159, 23, 59, 59), 23},
  };
  for (const auto& c : cases) EXPECT_EQ(hourOf(c.value), c.hour) << c.value;
}

TEST(DateTimeComponentsTest, DayOfTheWeekStartsOnSunday) {
  const struct {
    double value;
    int dayOfWeek;
  } cases[] = {
      {43156.0, 1},                // 2018-02-25, Sunday
      {43157.0, 2},                // 2018-02-26, Monday
      {at(43159, 23, 59, 59), 4},  // 2018-02-28, Wednesday
      {43162.0, 7},                // 2018-03-03, Saturday
      {43163.0, 1},                // 2018-03-04, Sunday
      {0.0, 7},                    // 1899-12-30, Saturday
      {-1.0, 6},                   // 1899-12-29, Friday
      {-6.0, 1},                   // 1899-12-24, Sunday
      {-7.0, 7},                   // 1899-12-23, Saturday
  };
  // The expected weekday is the day count modulo 7, taken as non-negative, with 1 for Sunday and 0
  // for Saturday. Day 43156 leaves 1, so Sunday. Day -1 leaves 6, so Friday, which is 6.
  for (const auto& c : cases) EXPECT_EQ(dayOfWeekOf(c.value), c.dayOfWeek) << c.value;
}

// Before day 0 the fraction still counts forward from the start of the day:
// the day is the whole part cut toward zero, the time its magnitude.
TEST(DateTimeComponentsTest, NegativeValuesTakeTheTimeFromTheMagnitude) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-1.0, u8"1899年12月29日"},
      {-1.25, u8"1899年12月29日6时"},
      {-2.75, u8"1899年12月28日18时"},
      {-0.5, u8"1899年12月30日12时"},           // cut toward zero: still day 0
      {-0.00001, u8"1899年12月30日0时0分1秒"},  // 0.864 s and half a second more
      {-1.0 - 3661.0 / 86400, u8"1899年12月29日1时1分1秒"},
  };
  // E.g. -2.75: the whole part cut toward zero is -2, and the magnitude of the fraction, 0.75, is
  // 18 h.
  for (const auto& c : cases) EXPECT_EQ(take(dateTimeToText(c.value)), c.text) << c.value;
}

// The range runs from day -657434 to day 2958465. Any value beyond either end, infinities
// included, becomes that end's midnight. Both ends fall on a Friday (weekday 6): 2958465 mod 7 is
// 6, and -657434 taken as non-negative mod 7 is also 6.
TEST(DateTimeComponentsTest, ValuesBeyondTheRangeAreClamped) {
  const struct {
    double value;
    const char* text;
    int dayOfWeek;
  } cases[] = {
      {2958465.0, u8"9999年12月31日", 6},
      {2958465.9, u8"9999年12月31日", 6},  // the upper bound is the day's midnight
      {3.0e6, u8"9999年12月31日", 6},
      {1.0e300, u8"9999年12月31日", 6},
      {std::numeric_limits<double>::max(), u8"9999年12月31日", 6},
      {kInf, u8"9999年12月31日", 6},
      {-657434.0, u8"100年1月1日", 6},
      {-657434.9, u8"100年1月1日", 6},
      {-1.0e6, u8"100年1月1日", 6},
      {std::numeric_limits<double>::lowest(), u8"100年1月1日", 6},
      {-kInf, u8"100年1月1日", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(take(dateTimeToText(c.value)), c.text) << c.value;
    EXPECT_EQ(dayOfWeekOf(c.value), c.dayOfWeek) << c.value;
    EXPECT_EQ(hourOf(c.value), 0) << c.value;
  }
}

// NaN has no place in time; it is read as day 0 rather than let reach an
// undefined conversion to an integer.
TEST(DateTimeComponentsTest, NotANumberIsDayZero) {
  // Quiet NaN of both signs and a signalling NaN; each is read as day 0, a Saturday at hour 0.
  for (double nan : {kNaN, -kNaN, std::numeric_limits<double>::signaling_NaN()}) {
    EXPECT_EQ(take(dateTimeToText(nan)), u8"1899年12月30日");
    EXPECT_EQ(hourOf(nan), 0);
    EXPECT_EQ(dayOfWeekOf(nan), 7);
  }
}

// An independent calendar: days since 1970-01-01 of a proleptic Gregorian
// date (the well-known days_from_civil).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // March-based years put the leap day last in the year. era counts 400-year cycles of 146097
  // days, and 719468 moves the count so that day 0 is the reference epoch.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Day 0 of the value scale, counted from the reference epoch; it is negative.
constexpr std::int64_t kDayZero = daysFromCivil(1899, 12, 30);

TEST(DateTimeComponentsTest, AgreeWithAnIndependentCalendarOnEveryDay) {
  // Times near both ends of the day, in seconds, on every day; more on some.
  constexpr int kTimes[] = {1, 86399};
  constexpr int kMoreTimes[] = {59, 60, 3599, 3600, 43200, 86340, 86398};
  // Only the first ten mismatches are printed, so a systematic error does not flood the output.
  int failures = 0;
  auto check = [&failures](double value, std::int64_t y, unsigned m, unsigned d, int second,
                           int dayOfWeek) {
    const DateTimeComponents c = componentsOf(value);
    if (c.year == y && c.month == static_cast<int>(m) && c.day == static_cast<int>(d) &&
        c.hour == second / 3600 && c.minute == second / 60 % 60 && c.second == second % 60 &&
        c.dayOfWeek == dayOfWeek) {
      return;
    }
    if (++failures <= 10) {
      ADD_FAILURE() << "value " << value << ": expected " << y << "-" << m << "-" << d << " +"
                    << second << "s weekday " << dayOfWeek << ", got " << c.year << "-" << c.month
                    << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second
                    << " weekday " << c.dayOfWeek;
    }
  };

  std::int64_t days = 0;
  for (std::int64_t y = 100; y <= 9999; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const std::int64_t first = daysFromCivil(y, m, 1);
      const std::int64_t next = m == 12 ? daysFromCivil(y + 1, 1, 1) : daysFromCivil(y, m + 1, 1);
      for (unsigned d = 1; d <= next - first; ++d) {
        days = first + d - 1 - kDayZero;
        // 1970-01-01 (day 0 of the reference) was a Thursday, 5.
        const std::int64_t sinceEpoch = first + d - 1;
        // Adding 4 maps the reference epoch, a Thursday, to weekday 5. The doubled modulo keeps
        // days before the epoch non-negative, e.g. sinceEpoch -1 gives (3 + 7) % 7 + 1 = 4.
        const int dayOfWeek = static_cast<int>(((sinceEpoch + 4) % 7 + 7) % 7) + 1;
        const double whole = static_cast<double>(days);
        check(whole, y, m, d, 0, dayOfWeek);               // midnight
        // At either end any non-zero time would be clamped back to midnight, so only midnight is
        // checked there.
        if (days == -657434 || days == 2958465) continue;  // the ends hold only midnight
        for (int second : kTimes) {
          const double time = second / 86400.0;
          // Below day 0 the time is the magnitude of the fraction, so it is subtracted from the
          // whole day.
          check(days < 0 ? whole - time : whole + time, y, m, d, second, dayOfWeek);
        }
        // Only days whose count is a multiple of 97 also get the seven extra times.
        if (days % 97 != 0) continue;
        for (int second : kMoreTimes) {
          const double time = second / 86400.0;
          check(days < 0 ? whole - time : whole + time, y, m, d, second, dayOfWeek);
        }
      }
    }
  }
  // days holds the last day visited, which must be the upper clamp.
  EXPECT_EQ(days, 2958465);  // the walk ended on 9999-12-31
  // Ties the lower clamp, -657434, to the first day of year 100 in the separate calendar.
  EXPECT_EQ(daysFromCivil(100, 1, 1) - kDayZero, -657434);
  EXPECT_EQ(failures, 0);
}

class CurrentDateTimeTest : public testing::Test {
 protected:
  fakes::FakePlatform platform;
};

TEST_F(CurrentDateTimeTest, CountsDaysAndSecondsFromTheClock) {
  const struct {
    LocalTime time;
    double value;
  } cases[] = {
      {{2018, 2, 28, 1, 49, 24}, 43159.0 + 6564.0 / 86400},
      {{2018, 3, 4, 0, 0, 0}, 43163.0},
      {{1899, 12, 30, 0, 0, 0}, 0.0},
      {{1900, 3, 1, 12, 0, 0}, 61.5},
      {{100, 1, 1, 0, 0, 0}, -657434.0},
      {{9999, 12, 31, 0, 0, 0}, 2958465.0},
      // Before day 0 the time of day is the magnitude of the fraction.
      {{1899, 12, 29, 6, 0, 0}, -1.25},
  };
  for (const auto& c : cases) {
    platform.clock.time = c.time;
    // EXPECT_DOUBLE_EQ allows a few units in the last place, e.g. 61.5 is day 61 plus 43200 s.
    EXPECT_DOUBLE_EQ(currentDateTime(), c.value) << c.time.year << "-" << c.time.month;
  }
}

TEST_F(CurrentDateTimeTest, ReadsBackAsTheClocksTime) {
  const LocalTime times[] = {
      {2018, 12, 31, 23, 59, 59}, {2024, 2, 29, 0, 0, 1},  {1899, 12, 29, 23, 59, 59},
      {1600, 2, 29, 12, 30, 0},   {9999, 12, 31, 0, 0, 0},
  };
  for (const LocalTime& t : times) {
    platform.clock.time = t;
    // Round trip: the clock's reading, turned into a value and back into components, must give the
    // same six fields.
    const DateTimeComponents c = componentsOf(currentDateTime());
    EXPECT_EQ((std::vector<int>{c.year, c.month, c.day, c.hour, c.minute, c.second}),
              (std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}));
  }
}

TEST_F(CurrentDateTimeTest, WithoutAClockFallsBackToTheSystemsLocalTime) {
  // With no clock installed, currentDateTime reads the system's local time; the bounds only check
  // that the value is plausible.
  platformServices().clock = nullptr;
  const DateTimeValue now = currentDateTime();
  EXPECT_GT(now, 45292.0);  // after 2024-01-01
  EXPECT_LT(now, 73051.0);  // before 2100-01-01
}

}  // namespace
