#include "base/gbk_literals.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/text_encoding.h"

namespace {

struct LiteralCase {
  const char* bytes;
  const char* utf8;
};

// Every GBK literal of the program against the text the list says it must
// say. The bytes come from the program's definitions; the UTF-8 text is
// written beside them in the list, not derived from them.
const LiteralCase kCases[] = {
#define QIDUO_GBK(name, bytes, utf8, note) {gbk::name, utf8},
#include "base/gbk_literals.inc"
#undef QIDUO_GBK
};

TEST(GbkLiteralsTest, EachSaysItsText) {
  for (const LiteralCase& c : kCases) {
    EXPECT_EQ(gbkToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(utf8ToGbk(c.utf8), c.bytes) << c.utf8;
  }
}

TEST(GbkLiteralsTest, TheTableAboveCoversEveryLiteral) {
  std::size_t count = 0;
  const gbk::Literal* all = gbk::allGbkLiterals(&count);
  std::set<const char*> checked;
  for (const LiteralCase& c : kCases) checked.insert(c.bytes);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(checked.count(all[i].bytes), 1u) << all[i].name << " has no UTF-8 check";
  }
  EXPECT_EQ(checked.size(), count);
}

TEST(GbkLiteralsTest, CaptionColonIsFullWidth) {
  EXPECT_STREQ(gbk::kNoticeCaption + 4, "\xA3\xBA");
}

}  // namespace
