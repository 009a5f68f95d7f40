/*
 * Tests the byte-string helpers behind TextValue. compareTexts orders texts as unsigned bytes with
 * null equal to empty, textLength counts bytes, concatTexts builds one freshly allocated text from
 * any number of parts and skips nulls, releaseText ignores null and constant texts, and copyToText
 * gives null for a zero length. heapRequestsForTesting exposes the program heap's request count
 * and last size so the allocation itself can be checked.
 */
#include "base/text_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/gbk_literals.h"
#include "base/program_heap.h"

namespace {

// GBK bytes for the tests, named by their text.
constexpr char kNowHour[] = "\xCF\xD6\xD4\xDA\xBC\xB8\xB5\xE3\xC1\xCB";  // 现在几点了
// The same bytes with one trailing space, so a comparison that trimmed blanks would wrongly call
// them equal.
constexpr char kNowHourBlank[] = "\xCF\xD6\xD4\xDA\xBC\xB8\xB5\xE3\xC1\xCB ";
constexpr char kOpen360FullWidth[] =
    "\xB4\xF2\xBF\xAA\xA3\xB3\xA3\xB6\xA3\xB0\xCB\xD1\xCB\xF7";  // 打开３６０搜索

struct CompareCase {
  const char* name;
  TextValue a;
  TextValue b;
  int expected;
};

class CompareTextsTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareTextsTest, GivesTheOrderOfUnsignedBytes) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(compareTexts(c.a, c.b), c.expected);
}

// Nulls equal the empty text, and a prefix sorts before the longer text; because bytes compare
// unsigned, a GBK lead byte such as 0xB4 sorts after 0x7F, where a signed char would put it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTextsTest,
    testing::Values(CompareCase{"null_null", nullptr, nullptr, 0},
                    CompareCase{"null_empty", nullptr, "", 0},
                    CompareCase{"empty_null", "", nullptr, 0},
                    CompareCase{"null_text", nullptr, "a", -1},
                    CompareCase{"text_null", "a", nullptr, 1},
                    CompareCase{"equal", kNowHour, gbk::kPhraseHour, 0},
                    CompareCase{"trailing_blank", kNowHour, kNowHourBlank, -1},
                    CompareCase{"trailing_blank_reversed", kNowHourBlank, kNowHour, 1},
                    CompareCase{"prefix_is_smaller", "ab", "abc", -1},
                    CompareCase{"full_width_digits", kOpen360FullWidth, gbk::kPhraseOpen360, 1},
                    CompareCase{"gbk_after_ascii", "\xB4\xF2", "\x7F", 1},
                    CompareCase{"ascii_before_gbk", "z", "\x81\x40", -1},
                    CompareCase{"high_bytes_unsigned", "\xFE", "\x81", 1}),
    [](const testing::TestParamInfo<CompareCase>& p) { return std::string(p.param.name); });

TEST(TextLengthTest, CountsBytesNotCharacters) {
  // Null counts as zero, like the empty text, and the Chinese phrases count two bytes per
  // character.
  EXPECT_EQ(textLength(nullptr), 0u);
  EXPECT_EQ(textLength(""), 0u);
  EXPECT_EQ(textLength(gbk::kNowWeekday), 6u);  // 现在周
  EXPECT_EQ(textLength(gbk::kPhraseOpen360), 11u);
}

TEST(ConcatTextsTest, JoinsInOrderIntoAFreshText) {
  // The null middle part contributes nothing, so only the first and last parts are joined.
  TextValue joined = concatTexts(gbk::kNow, nullptr, gbk::kHourSuffix);
  EXPECT_STREQ(joined, "\xCF\xD6\xD4\xDA\xB5\xE3");  // 现在点
  // The result is a new buffer, not a pointer to either input.
  EXPECT_NE(joined, gbk::kNow);
  EXPECT_STREQ(gbk::kNow, "\xCF\xD6\xD4\xDA");  // inputs unchanged
  releaseText(joined);
}

TEST(ConcatTextsTest, MakesOneAllocationOfTheExactSize) {
  const HeapRequestsForTesting before = heapRequestsForTesting();
  TextValue joined = concatTexts(gbk::kNowIs, gbk::kPhraseOpen360, "x");
  const HeapRequestsForTesting after = heapRequestsForTesting();
  EXPECT_EQ(after.count - before.count, 1u);
  // 6 + 11 + 1 bytes for the three parts plus 1 for the terminating zero, so the lengths are
  // summed before the single request.
  EXPECT_EQ(after.lastSize, 6u + 11u + 1u + 1u);
  releaseText(joined);
}

TEST(ConcatTextsTest, NullsGiveAFreshEmptyText) {
  TextValue joined = concatTexts(nullptr, nullptr);
  // Joining only nulls still allocates, so the result is never null and must be released.
  ASSERT_NE(joined, nullptr);
  EXPECT_STREQ(joined, "");
  releaseText(joined);
}

TEST(ConcatTextsTest, JoinsMoreTextsThanItKeepsLengthsFor) {
  const TextValue parts[] = {"a", "bc", nullptr, "", "d", "ef", "g", "h", "ij", "k", "lmn"};
  // The array and its count of 11 are passed together; the null and empty entries must drop out
  // without disturbing the order of the rest.
  TextValue joined = concatTexts(parts, sizeof parts / sizeof parts[0]);
  EXPECT_STREQ(joined, "abcdefghijklmn");
  releaseText(joined);
}

TEST(ReleaseTextTest, IgnoresNullAndConstantTexts) {
  releaseText(nullptr);
  // A constant text must be left alone, and the next check shows its bytes still there.
  releaseText(gbk::kReplyOk);
  EXPECT_STREQ(gbk::kReplyOk, "\xBA\xC3\xB5\xC4");  // 好的, still intact
}

TEST(CopyToTextTest, CopiesOrGivesNullWhenEmpty) {
  // A zero length gives null rather than an empty text, unlike concatTexts.
  EXPECT_EQ(copyToText("abc", 0), nullptr);
  TextValue copy = copyToText("abcdef", 3);
  EXPECT_STREQ(copy, "abc");
  releaseText(copy);
}

}  // namespace
