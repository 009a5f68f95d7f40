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

// Every GBK literal of the program against the text it must say.
const LiteralCase kCases[] = {
    {gbk::kRuntimeErrorHeading, u8"运行时出错!"},
    {gbk::kErrorCodeLabel, u8"错误代码："},
    {gbk::kErrorMessageLabel, u8"错误信息："},
    {gbk::kErrorCaption, u8"错误"},
    {gbk::kAllocationFailedPrefix, u8"分配 "},
    {gbk::kAllocationFailedSuffix, u8" 字节内存失败!"},
    {gbk::kWindowDataUnreadable, u8"载入窗口模板数据段出错!"},
    {gbk::kStartWindowFailed, u8"载入启动窗口失败"},
    {gbk::kNoticeCaption, u8"信息："},
    {gbk::kOkButtonText, u8"确定"},
    {gbk::kRecognitionButtonText, u8"语音识别"},
    {gbk::kEditBoxAccessibleName, u8"输入一句话，然后点击确定"},
    {gbk::kPhraseGender, u8"你的性别是"},
    {gbk::kPhraseHour, u8"现在几点了"},
    {gbk::kPhraseWeekday, u8"现在周几"},
    {gbk::kPhraseExactTime, u8"现在的准确时间"},
    {gbk::kPhraseName, u8"你的名字是"},
    {gbk::kPhraseOpenBaidu, u8"打开百度"},
    {gbk::kPhraseOpenGoogle, u8"打开谷歌"},
    {gbk::kPhraseOpen360, u8"打开360搜索"},
    {gbk::kPhraseOpenBing, u8"打开必应"},
    {gbk::kPhraseOpenHomePage, u8"打开本软件网址"},
    {gbk::kReplyGender, u8"你觉得呢？"},
    {gbk::kReplyName, u8"我是奇朵"},
    {gbk::kReplyOk, u8"好的"},
    {gbk::kNow, u8"现在"},
    {gbk::kHourSuffix, u8"点"},
    {gbk::kNowWeekday, u8"现在周"},
    {gbk::kNowIs, u8"现在是"},
    {gbk::kYear, u8"年"},
    {gbk::kMonth, u8"月"},
    {gbk::kDay, u8"日"},
    {gbk::kHour, u8"时"},
    {gbk::kMinute, u8"分"},
    {gbk::kSecond, u8"秒"},
    {gbk::kChineseWord, u8"中文"},
    {gbk::kMandarinDigits, u8"零一二三四五六七八九"},
    {gbk::kMandarinTen, u8"十"},
    {gbk::kMandarinHundred, u8"百"},
    {gbk::kMandarinThousand, u8"千"},
    {gbk::kMandarinTenThousand, u8"万"},
    {gbk::kMandarinHundredMillion, u8"亿"},
    {gbk::kMandarinTwoOf, u8"两"},
    {gbk::kProgramName, u8"奇朵"},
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
