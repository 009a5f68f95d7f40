#include "conversation/clock_replies.h"

#include "base/gbk_literals.h"
#include "conversation/date_time.h"

TextValue hourReplyText() {
  const TextValue hour = integerToText(hourOf(currentDateTime()));
  const TextValue reply = concatTexts(gbk::kNow, hour, gbk::kHourSuffix);
  releaseText(hour);
  return reply;
}

TextValue weekdayReplyText() {
  const TextValue day = integerToText(dayOfWeekOf(currentDateTime()));
  const TextValue reply = concatTexts(gbk::kNowWeekday, day);
  releaseText(day);
  return reply;
}

TextValue dateTimeReplyText() {
  const TextValue dateTime = dateTimeToText(currentDateTime());
  const TextValue reply = concatTexts(gbk::kNowIs, dateTime);
  releaseText(dateTime);
  return reply;
}
