#include "speech/mandarin_numbers.h"

#include <gtest/gtest.h>

#include "base/text_encoding.h"

namespace {

struct SpokenCase {
  const char* reply;   // UTF-8
  const char* spoken;  // UTF-8
};

std::string spokenUtf8(const char* utf8) {
  const std::string gbk = utf8ToGbk(utf8);
  return gbkToUtf8(mandarinSpeechText(gbk.c_str()).c_str());
}

// The clock replies at the times of the reply table, and around them.
const SpokenCase kClockReplies[] = {
    {u8"现在1点", u8"现在一点"},
    {u8"现在13点", u8"现在十三点"},
    {u8"现在9点", u8"现在九点"},
    {u8"现在0点", u8"现在零点"},
    {u8"现在2点", u8"现在两点"},
    {u8"现在12点", u8"现在十二点"},
    {u8"现在20点", u8"现在二十点"},
    {u8"现在22点", u8"现在二十二点"},
    {u8"现在周1", u8"现在周一"},
    {u8"现在周2", u8"现在周二"},
    {u8"现在周4", u8"现在周四"},
    {u8"现在周7", u8"现在周七"},
    {u8"现在是2018年2月28日1时49分24秒", u8"现在是二零一八年二月二十八日一时四十九分二十四秒"},
    {u8"现在是2018年2月28日13时", u8"现在是二零一八年二月二十八日十三时"},
    {u8"现在是2018年3月3日9时5分", u8"现在是二零一八年三月三日九时五分"},
    {u8"现在是2018年3月4日", u8"现在是二零一八年三月四日"},
    {u8"现在是2018年3月5日0时0分5秒", u8"现在是二零一八年三月五日零时零分五秒"},
    {u8"现在是2008年10月10日10时10分10秒", u8"现在是二零零八年十月十日十时十分十秒"},
    {u8"现在是2022年2月2日2时2分2秒", u8"现在是二零二二年二月二日两时二分二秒"},
    {u8"现在是2018年2月28日22时", u8"现在是二零一八年二月二十八日二十二时"},
    {u8"现在是2000年12月31日23时59分59秒",
     u8"现在是二零零零年十二月三十一日二十三时五十九分五十九秒"},
    {u8"现在是100年1月1日", u8"现在是一零零年一月一日"},
    {u8"现在是9999年12月31日", u8"现在是九九九九年十二月三十一日"},
};

// Amounts keep their zeros as a speaker says them.
const SpokenCase kAmounts[] = {
    {"0", u8"零"},
    {"7", u8"七"},
    {"10", u8"十"},
    {"15", u8"十五"},
    {"40", u8"四十"},
    {"105", u8"一百零五"},
    {"110", u8"一百一十"},
    {"1005", u8"一千零五"},
    {"1010", u8"一千零一十"},
    {"2008", u8"两千零八"},
    {"2018", u8"两千零一十八"},
    {"10000", u8"一万"},
    {"10005", u8"一万零五"},
    {"10050", u8"一万零五十"},
    {"22000", u8"两万二千"},
    {"100500", u8"十万零五百"},
    {"20000", u8"两万"},
    {"100000001", u8"一亿零一"},
    {"100010000", u8"一亿零一万"},
    {"1000000000", u8"十亿"},
    {"999999999999", u8"九千九百九十九亿九千九百九十九万九千九百九十九"},
    {"1234567890123", u8"一二三四五六七八九零一二三"},  // too long for an amount
    {"007", u8"零零七"},
    {"3.14", u8"三点一四"},
    {"10.05", u8"十点零五"},
    {u8"3年", u8"三年"},  // an amount of years, not a year
    {u8"10年", u8"十年"},
    {u8"2月", u8"二月"},
    {"2", u8"二"},
};

// What has no ASCII digits is kept byte for byte.
const SpokenCase kUnchanged[] = {
    {u8"你觉得呢？", u8"你觉得呢？"},
    {u8"我是奇朵", u8"我是奇朵"},
    {u8"好的", u8"好的"},
    {"", ""},
    {u8"３６０", u8"３６０"},  // full-width digits are left to the engine
    {u8"a.b", u8"a.b"},
};

TEST(MandarinNumbersTest, ClockRepliesAreSpokenInChineseNumerals) {
  for (const SpokenCase& c : kClockReplies) EXPECT_EQ(spokenUtf8(c.reply), c.spoken) << c.reply;
}

TEST(MandarinNumbersTest, AmountsKeepTheirZeros) {
  for (const SpokenCase& c : kAmounts) EXPECT_EQ(spokenUtf8(c.reply), c.spoken) << c.reply;
}

TEST(MandarinNumbersTest, TextWithoutDigitsIsKept) {
  for (const SpokenCase& c : kUnchanged) EXPECT_EQ(spokenUtf8(c.reply), c.spoken) << c.reply;
  EXPECT_EQ(mandarinSpeechText(nullptr), "");
}

TEST(MandarinNumbersTest, DigitsAreFoundOnlyOnCharacterBoundaries) {
  // A stray lead byte before a digit is not a character with it: 0x81 '5'
  // is not GBK (trail bytes start at 0x40), so the 5 is still a digit; the
  // lead byte is kept as it is.
  EXPECT_EQ(mandarinSpeechText("\x81"
                               "5"),
            std::string("\x81") + utf8ToGbk(u8"五"));
  // A text ending in a lead byte is kept whole.
  EXPECT_EQ(mandarinSpeechText("12\xB0"), utf8ToGbk(u8"十二") + "\xB0");
}

}  // namespace
