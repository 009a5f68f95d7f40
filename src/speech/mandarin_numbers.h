// Text prepared for a Mandarin voice: numbers written with ASCII digits are
// spelled out in Chinese numerals the way a speaker reads them, because the
// engine drops inner zeros (2008 as 二千八) and reads years as amounts. Only
// the spoken text changes; the notice shows the reply as it is.
#pragma once

#include <string>

#include "base/text_value.h"

// GBK in, GBK out:
//   a year (three or more digits before 年) digit by digit: 2018年 -> 二零一八年;
//   other numbers by value, keeping their zeros: 2008 -> 两千零八, 105 -> 一百零五,
//   10..19 as 十..十九; the hour 2 (before 点 or 时) as 两, elsewhere 二 (二月, 周二);
//   a decimal fraction after 点 digit by digit; numbers with a leading zero, or
//   too long to read by value, digit by digit. Everything else is kept.
std::string mandarinSpeechText(TextValue text);
