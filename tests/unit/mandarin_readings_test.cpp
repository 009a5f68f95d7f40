#include "speech/mandarin_readings.h"

#include <gtest/gtest.h>

#include "base/text_encoding.h"

namespace {

struct ReadingCase {
  const char* text;    // UTF-8
  const char* spoken;  // UTF-8
};

std::string readUtf8(const char* utf8) {
  return gbkToUtf8(withPinyinReadings(utf8ToGbk(utf8)).c_str());
}

const ReadingCase kCases[] = {
    {u8"我是奇朵", u8"我是 qi2 duo3 "},
    {u8"奇朵", u8" qi2 duo3 "},
    {u8"奇朵，奇朵。", u8" qi2 duo3 ， qi2 duo3 。"},
    {u8"叫我奇朵吧", u8"叫我 qi2 duo3 吧"},
    // 朵 elsewhere is the engine's to read: neutral in 耳朵, as it should be.
    {u8"耳朵", u8"耳朵"},
    {u8"一朵花", u8"一朵花"},
    {u8"奇怪", u8"奇怪"},
    {u8"朵奇", u8"朵奇"},
    {u8"你觉得呢？", u8"你觉得呢？"},
    {"", ""},
};

TEST(MandarinReadingsTest, TheProgramsNameIsReadInPinyin) {
  for (const ReadingCase& c : kCases) EXPECT_EQ(readUtf8(c.text), c.spoken) << c.text;
}

TEST(MandarinReadingsTest, WordsAreFoundOnlyOnCharacterBoundaries) {
  // 捌娑浒 is B0 C6, E6 B6, E4 B0: its middle bytes C6 E6 B6 E4 spell 奇朵
  // across three characters.
  const std::string text = utf8ToGbk(u8"捌娑浒");
  ASSERT_EQ(text, "\xB0\xC6\xE6\xB6\xE4\xB0");
  EXPECT_EQ(withPinyinReadings(text), text);
  // A byte that starts no character is kept, and the name after it found.
  EXPECT_EQ(withPinyinReadings("\xFF" + utf8ToGbk(u8"奇朵")), "\xFF qi2 duo3 ");
  // A lead byte takes the next byte as its trail: 81 C6 is one character,
  // and what is left of the name is not the name.
  const std::string swallowed = "\x81" + utf8ToGbk(u8"奇朵");
  EXPECT_EQ(withPinyinReadings(swallowed), swallowed);
}

}  // namespace
