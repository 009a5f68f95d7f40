/*
 * Checks the hour, weekday and date-time reply builders against a fake platform whose clock each
 * case sets; every builder returns an allocated GBK text, which take turns into UTF-8 and frees.
 * The weekday digit counts Sunday as 1, so a Saturday gives 周7. A date-time reply drops trailing
 * zero parts of the time, as in 13:00:00 giving just 13时.
 */
#include "conversation/clock_replies.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_encoding.h"
#include "fakes/fake_platform.h"

namespace {

// Fails the case on a null text but still converts it; the release here frees each built text
// exactly once.
std::string take(TextValue text) {
  EXPECT_NE(text, nullptr);
  std::string utf8 = gbkToUtf8(text);
  releaseText(text);
  return utf8;
}

class ClockRepliesTest : public testing::Test {
 protected:
  // Each test gets a fresh fake platform, whose clock fields the cases below assign.
  fakes::FakePlatform platform;
};

TEST_F(ClockRepliesTest, TellTheClocksTime) {
  const struct {
    LocalTime time;
    const char* hour;
    const char* weekday;
    const char* dateTime;
  } cases[] = {
      {{2018, 2, 28, 1, 49, 24}, u8"现在1点", u8"现在周4", u8"现在是2018年2月28日1时49分24秒"},
      {{2018, 2, 28, 13, 0, 0}, u8"现在13点", u8"现在周4", u8"现在是2018年2月28日13时"},
      {{2018, 3, 3, 9, 5, 0}, u8"现在9点", u8"现在周7", u8"现在是2018年3月3日9时5分"},
      {{2018, 3, 4, 0, 0, 0}, u8"现在0点", u8"现在周1", u8"现在是2018年3月4日"},
      {{2018, 3, 5, 0, 0, 5}, u8"现在0点", u8"现在周2", u8"现在是2018年3月5日0时0分5秒"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dateTime);
    platform.clock.time = c.time;
    EXPECT_EQ(take(hourReplyText()), c.hour);
    EXPECT_EQ(take(weekdayReplyText()), c.weekday);
    EXPECT_EQ(take(dateTimeReplyText()), c.dateTime);
  }
}

// The clock passes from Saturday 23:59:59 to Sunday midnight right after each
// reading: a builder that kept a reading would give the same text twice.
TEST_F(ClockRepliesTest, EachCallReadsTheClockAnew) {
  const struct {
    TextValue (*build)();
    const char* before;
    const char* after;
  } cases[] = {
      {hourReplyText, u8"现在23点", u8"现在0点"},
      {weekdayReplyText, u8"现在周7", u8"现在周1"},
      {dateTimeReplyText, u8"现在是2018年3月3日23时59分59秒", u8"现在是2018年3月4日"},
  };
  platform.clock.onRead = [](LocalTime& time) { time = {2018, 3, 4, 0, 0, 0}; };
  for (const auto& c : cases) {
    platform.clock.time = {2018, 3, 3, 23, 59, 59};
    EXPECT_EQ(take(c.build()), c.before);
    EXPECT_EQ(take(c.build()), c.after);
  }
}

}  // namespace
