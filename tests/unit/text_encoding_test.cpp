/*
 * Tests conversions between GBK and UTF-8 or UTF-16: round trips of Chinese and ASCII, empty
 * results for null or empty input, and malformed input that must yield a result rather than crash.
 * The parameterised cases check that each character GBK cannot hold becomes one "?", whether it
 * arrives as UTF-16 or as hand-built UTF-8.
 */
#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEncodingTest, RoundTripsChineseAndAscii) {
  const std::string gbk = "\xC4\xE3\xBA\xC3 abc";  // 你好 abc
  EXPECT_EQ(gbkToUtf8(gbk.c_str()), u8"你好 abc");
  EXPECT_EQ(gbkToUtf16(gbk.c_str()), u"你好 abc");
  EXPECT_EQ(utf8ToGbk(u8"你好 abc"), gbk);
  EXPECT_EQ(utf16ToGbk(u"你好 abc"), gbk);
}

TEST(TextEncodingTest, NullAndEmptyGiveEmpty) {
  EXPECT_EQ(gbkToUtf8(nullptr), "");
  EXPECT_EQ(gbkToUtf16(nullptr), u"");
  EXPECT_EQ(utf8ToGbk(""), "");
  EXPECT_EQ(utf16ToGbk(u""), "");
}

struct ToGbkCase {
  const char* name;
  std::u16string utf16;
  std::string gbk;
};

// What GBK cannot hold becomes "?", one per character, and the rest survives.
class OutsideGbkTest : public testing::TestWithParam<ToGbkCase> {};

TEST_P(OutsideGbkTest, BecomesQuestionMark) {
  EXPECT_EQ(utf16ToGbk(GetParam().utf16), GetParam().gbk);
  std::string utf8;
  // The same text arriving as UTF-8 (built from the UTF-16 through GBK's
  // inverse would lose it, so encode by hand).
  for (std::size_t i = 0; i < GetParam().utf16.size(); ++i) {
    char32_t c = GetParam().utf16[i];
    // A high surrogate with a following unit is merged with it into one code point, while a lone
    // high surrogate at the end stays as it is; e.g. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < GetParam().utf16.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (GetParam().utf16[++i] - 0xDC00);
    }
    // The UTF-8 length follows the code point: one byte below 0x80, two below 0x800, three below
    // 0x10000, four above; e.g. U+4F60 becomes E4 BD A0.
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  EXPECT_EQ(utf8ToGbk(utf8), GetParam().gbk);
}

// The lambda turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideGbkTest,
    testing::Values(ToGbkCase{"emoji", u"a\U0001F600b", "a?b"},
                    ToGbkCase{"korean", u"\uD55C\uAE00", "??"},
                    ToGbkCase{"mixed", u"\u4F60\U0001F600\u597D", "\xC4\xE3?\xBA\xC3"}),
    [](const testing::TestParamInfo<ToGbkCase>& p) { return std::string(p.param.name); });

TEST(TextEncodingTest, MalformedInputNeverCrashes) {
  EXPECT_EQ(utf8ToGbk("a\xFF"
                      "b"),
            "a?b");
  EXPECT_EQ(utf8ToGbk("a\xE4\xBD"), "a?");   // truncated character
  // The final byte opens a two-byte character that has no trail; only a non-empty result is
  // required, not any particular replacement.
  EXPECT_FALSE(gbkToUtf8("a\x81").empty());  // truncated lead byte
  const std::u16string unpaired = {u'a', static_cast<char16_t>(0xD800), u'b'};
  EXPECT_EQ(utf16ToGbk(unpaired), "a?b");
}

}  // namespace
