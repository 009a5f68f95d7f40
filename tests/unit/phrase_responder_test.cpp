#include "conversation/phrase_responder.h"

#include <gtest/gtest.h>

#include <string>

#include "app/identities.h"
#include "app/main_window.h"
#include "base/text_encoding.h"
#include "conversation/phrase_table.h"
#include "fakes/fake_platform.h"
#include "speech/voice.h"

namespace {

const std::string kHomePage = QIDUO_HOME_PAGE_URL;

class PhraseResponderTest : public testing::Test {
 protected:
  void SetUp() override {
    current = &platform;
    CreateVoice();
    platform.journal.clear();
  }
  void TearDown() override {
    ReleaseVoice();
    current = nullptr;
  }

  void type(const char* utf8) { platform.windows.editText = utf8ToGbk(utf8); }

  // What the click did, without the reads of 编辑框1.
  fakes::Journal effects() const {
    fakes::Journal seen;
    for (const std::string& entry : platform.journal) {
      if (entry != "read") seen.push_back(entry);
    }
    return seen;
  }
  long reads() const {
    long count = 0;
    for (const std::string& entry : platform.journal) count += entry == "read";
    return count;
  }

  // The fakes' hooks are plain functions; they reach the test through this.
  static fakes::FakePlatform* current;
  fakes::FakePlatform platform;
};

fakes::FakePlatform* PhraseResponderTest::current = nullptr;

TEST_F(PhraseResponderTest, ConstantRepliesShowThenSpeakThenOpenTheSite) {
  struct Case {
    const char* phrase;
    const char* reply;
    std::string site;  // empty: none
  };
  const Case cases[] = {
      {u8"你的性别是", u8"你觉得呢？", ""},
      {u8"你的名字是", u8"我是奇朵", ""},
      {u8"打开百度", u8"好的", "http://www.baidu.com"},
      {u8"打开谷歌", u8"好的", "http://www.google.com"},
      {u8"打开360搜索", u8"好的", "http://www.so.com"},
      {u8"打开必应", u8"好的", "http://www.bing.com"},
      {u8"打开本软件网址", u8"好的", kHomePage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    platform.journal.clear();
    type(c.phrase);
    PhraseResponder(readEditBoxText);
    fakes::Journal expected = {std::string("notice:") + c.reply, std::string("speak:") + c.reply};
    if (!c.site.empty()) expected.push_back("open:" + c.site);
    EXPECT_EQ(effects(), expected);
    EXPECT_EQ(reads(), 10);
  }
}

TEST_F(PhraseResponderTest, EveryRowReadsTheBoxAfreshAndAnswersInItsTurn) {
  // Row 5 answers between the fifth and the sixth read; all ten rows read.
  type(u8"你的名字是");
  PhraseResponder(readEditBoxText);
  fakes::Journal expected(5, "read");
  expected.push_back("notice:我是奇朵");
  expected.push_back("speak:我是奇朵");
  expected.insert(expected.end(), 5, "read");
  EXPECT_EQ(platform.journal, expected);

  platform.journal.clear();
  type(u8"没有这句话");
  PhraseResponder(readEditBoxText);
  EXPECT_EQ(platform.journal, fakes::Journal(10, "read"));
}

TEST_F(PhraseResponderTest, ClockRepliesAreBuiltAgainAfterTheNotice) {
  struct Case {
    const char* phrase;
    LocalTime shown;
    LocalTime dismissed;
    const char* noticed;
    const char* spoken;
  };
  const Case cases[] = {
      {u8"现在几点了",
       {2018, 2, 28, 13, 59, 58},
       {2018, 2, 28, 14, 0, 3},
       u8"现在13点",
       u8"现在14点"},
      {u8"现在周几", {2018, 3, 3, 23, 59, 59}, {2018, 3, 4, 0, 0, 1}, u8"现在周7", u8"现在周1"},
      {u8"现在的准确时间",
       {2018, 2, 28, 1, 49, 24},
       {2018, 2, 28, 1, 49, 31},
       u8"现在是2018年2月28日1时49分24秒",
       u8"现在是2018年2月28日1时49分31秒"},
      // Dismissed within the same second: both texts alike.
      {u8"现在的准确时间",
       {2018, 3, 5, 0, 0, 5},
       {2018, 3, 5, 0, 0, 5},
       u8"现在是2018年3月5日0时0分5秒",
       u8"现在是2018年3月5日0时0分5秒"},
  };
  static LocalTime dismissedAt;
  platform.notices.whileShown = [] { current->clock.time = dismissedAt; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noticed);
    platform.journal.clear();
    platform.clock.time = c.shown;
    dismissedAt = c.dismissed;
    type(c.phrase);
    PhraseResponder(readEditBoxText);
    EXPECT_EQ(effects(), (fakes::Journal{std::string("notice:") + c.noticed,
                                         std::string("speak:") + c.spoken}));
    EXPECT_EQ(reads(), 10);
  }
}

TEST_F(PhraseResponderTest, ATextChangedWhileANoticeIsUpIsSeenByTheLaterRows) {
  struct Case {
    const char* typed;
    const char* typedMeanwhile;
    fakes::Journal effects;
  };
  const Case cases[] = {
      // Row 1 answered, then row 5 on the same click.
      {u8"你的性别是",
       u8"你的名字是",
       {"notice:你觉得呢？", "speak:你觉得呢？", "notice:我是奇朵", "speak:我是奇朵"}},
      // A phrase of an earlier row is not gone back to.
      {u8"打开必应", u8"你的名字是", {"notice:好的", "speak:好的", "open:http://www.bing.com"}},
  };
  static const char* meanwhile;
  platform.notices.whileShown = [] { current->windows.editText = utf8ToGbk(meanwhile); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    platform.journal.clear();
    type(c.typed);
    meanwhile = c.typedMeanwhile;
    PhraseResponder(readEditBoxText);
    EXPECT_EQ(effects(), c.effects);
    EXPECT_EQ(reads(), 10);
  }
}

TEST_F(PhraseResponderTest, AnythingButAWholePhraseAnswersNothing) {
  const char* const texts[] = {
      "",
      u8"现在几点了？",    // full-width question mark
      u8"现在几点了 ",     // trailing blank
      u8" 现在几点了",     // leading blank
      u8"打开３６０搜索",  // full-width digits
      u8"你的性别",        // a proper prefix
      u8"你的性别是你的性别是",
      "http://www.bing.com",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    platform.journal.clear();
    type(text);
    PhraseResponder(readEditBoxText);
    EXPECT_EQ(platform.journal, fakes::Journal(10, "read"));
  }
}

TEST_F(PhraseResponderTest, WithoutSpeechTheNoticeAndTheSiteStillHappen) {
  // No Voice in the slot at all.
  ReleaseVoice();
  platform.journal.clear();
  type(u8"打开必应");
  PhraseResponder(readEditBoxText);
  EXPECT_EQ(effects(), (fakes::Journal{"notice:好的", "open:http://www.bing.com"}));

  // A Voice that found no engine.
  platform.synthesizer.available = false;
  CreateVoice();
  platform.journal.clear();
  type(u8"现在几点了");
  PhraseResponder(readEditBoxText);
  EXPECT_EQ(effects(), (fakes::Journal{"notice:现在1点"}));
}

TEST_F(PhraseResponderTest, IsWhatAClickOnTheOkButtonRuns) {
  type(u8"打开百度");
  EXPECT_EQ(raiseEvent(mainWindowDescription(), identity::kOkButton, EventKind::kClicked),
            Verdict::kNone);
  EXPECT_EQ(effects(), (fakes::Journal{"notice:好的", "speak:好的", "open:http://www.baidu.com"}));
  EXPECT_EQ(reads(), 10);
}

TEST(PhraseTableTest, SitesHaveTheirForm) {
  const PhraseTable& table = phraseTable();
  // The ten rows of the design, which the indices below rely on.
  ASSERT_EQ(table.rows.size(), 10u);
  // The search sites: scheme and www host, nothing after the host.
  for (std::size_t row = 5; row < 9; ++row) {
    const std::string site = table.rows[row].site;
    EXPECT_EQ(site.rfind("http://www.", 0), 0u) << site;
    EXPECT_EQ(site.find('/', 7), std::string::npos) << site;
  }
  // The home page: one slash after the host and nothing more.
  const std::string home = table.rows[9].site;
  EXPECT_EQ(home, kHomePage);
  EXPECT_EQ(home.rfind("http://www.", 0), 0u) << home;
  EXPECT_EQ(home.find('/', 7), home.size() - 1) << home;
  // No other row opens anything.
  for (std::size_t row = 0; row < 5; ++row) EXPECT_EQ(table.rows[row].site, nullptr) << row;
}

}  // namespace
