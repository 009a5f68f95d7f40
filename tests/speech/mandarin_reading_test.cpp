// Every reply as the Mandarin voice reads it, syllable by syllable and tone by
// tone, against readings written out in pinyin as a Mandarin speaker says them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/gbk_literals.h"
#include "base/text_encoding.h"
#include "platform/linux/speech/inspection.h"
#include "process_speech.h"

namespace {

// How espeak-ng's Pinyin voice writes a syllable: the initial, the stress
// mark ', the vowels, the tone as its pitch contour in Chao numbers, then a
// nasal coda if there is one (t'iE214n is dian3, l'iA214N liang3). '#' below
// stands for the contour. The syllables are those the replies use.
struct SyllableSpelling {
  const char* pinyin;
  const char* phonemes;
};

const SyllableSpelling kSpellings[] = {
    {"ba", "p'A#"},     {"de", "t'@#"},      {"dian", "t'iE#n"}, {"duo", "t'uo#"},
    {"er", "'@r#"},     {"fen", "f'@#n"},    {"hao", "X'Au#"},   {"jiu", "tS;'iou#"},
    {"jue", "tS;'yE#"}, {"liang", "l'iA#N"}, {"ling", "l'i#N"},  {"liu", "l'iou#"},
    {"miao", "mj'Au#"}, {"ne", "n'@#"},      {"ni", "n'i#"},     {"nian", "n'iE#n"},
    {"qi", "tS;h'i#"},  {"ri", "z.'i.#"},    {"san", "s'a#n"},   {"shi", "s.'i.#"},
    {"si", "s'i[#"},    {"wo", "w'o#"},      {"wu", "w'u#"},     {"xian", "S;'iE#n"},
    {"yi", "j'i#"},     {"yue", "'yE#"},     {"zai", "ts'ai#"},  {"zhou", "ts.'ou#"},
};

// Tone digit to contour: 55 high level, 35 rising, 214 dipping, 51 falling;
// 5 is the neutral tone, short and low. The engine writes a third tone before
// another as 214 too: it makes the change when it sets the pitch, not in its
// phonemes (你好 rises on 你 like ni2 hao3), so the readings below keep tone 3.
const char* toneContour(char tone) {
  switch (tone) {
    case '1':
      return "55";
    case '2':
      return "35";
    case '3':
      return "214";
    case '4':
      return "51";
    case '5':
      return "11";
    default:
      return nullptr;
  }
}

// "xian4 zai4" -> {"S;'iE51n", "ts'ai51"}; an unknown syllable or tone fails
// the test that asked for it.
std::vector<std::string> expectedSyllables(const std::string& pinyin) {
  std::vector<std::string> syllables;
  std::istringstream words(pinyin);
  std::string word;
  while (words >> word) {
    const char* contour = toneContour(word.back());
    const std::string toneless = word.substr(0, word.size() - 1);
    const SyllableSpelling* spelling = nullptr;
    for (const SyllableSpelling& s : kSpellings) {
      if (toneless == s.pinyin) spelling = &s;
    }
    if (contour == nullptr || spelling == nullptr) {
      ADD_FAILURE() << "no spelling for \"" << word << "\"";
      syllables.push_back("?");
      continue;
    }
    std::string written = spelling->phonemes;
    written.replace(written.find('#'), 1, contour);
    syllables.push_back(written);
  }
  return syllables;
}

// The engine's phonemes split into syllables: each ends in "_|" (a syllable
// boundary), and parts are joined by spaces.
std::vector<std::string> engineSyllables(const std::string& phonemes) {
  std::vector<std::string> syllables;
  std::istringstream words(phonemes);
  std::string word;
  while (words >> word) {
    if (word.size() > 2 && word.compare(word.size() - 2, 2, "_|") == 0)
      word.resize(word.size() - 2);
    syllables.push_back(word);
  }
  return syllables;
}

void expectReading(const std::string& gbkReply, const std::string& pinyin) {
  const std::string phonemes = espeak_speech::phonemesOf(processSpeech(), gbkReply.c_str());
  EXPECT_EQ(engineSyllables(phonemes), expectedSyllables(pinyin))
      << gbkToUtf8(gbkReply.c_str()) << " should be read " << pinyin
      << "\n  engine text: " << espeak_speech::engineText(gbkReply.c_str())
      << "\n  engine phonemes: " << phonemes;
}

constexpr char kNowPinyin[] = "xian4 zai4 ";

TEST(MandarinReadingTest, FixedReplies) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  struct FixedReading {
    const char* reply;
    const char* pinyin;
  };
  const FixedReading readings[] = {
      {gbk::kReplyGender, "ni3 jue2 de5 ne5"},
      {gbk::kReplyName, "wo3 shi4 qi2 duo3"},
      {gbk::kReplyOk, "hao3 de5"},
  };
  for (const FixedReading& r : readings) expectReading(r.reply, r.pinyin);
}

TEST(MandarinReadingTest, EveryHour) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  // Index: the hour. 两 before 点, not 二.
  const std::array<const char*, 24> hours = {
      "ling2",    "yi1",       "liang3",   "san1",         "si4",          "wu3",
      "liu4",     "qi1",       "ba1",      "jiu3",         "shi2",         "shi2 yi1",
      "shi2 er4", "shi2 san1", "shi2 si4", "shi2 wu3",     "shi2 liu4",    "shi2 qi1",
      "shi2 ba1", "shi2 jiu3", "er4 shi2", "er4 shi2 yi1", "er4 shi2 er4", "er4 shi2 san1",
  };
  for (int hour = 0; hour < 24; ++hour) {
    expectReading(std::string(gbk::kNow) + std::to_string(hour) + gbk::kHourSuffix,
                  kNowPinyin + std::string(hours[static_cast<std::size_t>(hour)]) + " dian3");
  }
}

TEST(MandarinReadingTest, EveryWeekday) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  // Index: the day number less one, read as the digit the reply shows.
  const std::array<const char*, 7> days = {"yi1", "er4", "san1", "si4", "wu3", "liu4", "qi1"};
  for (int day = 1; day <= 7; ++day) {
    expectReading(std::string(gbk::kNowWeekday) + std::to_string(day),
                  kNowPinyin + std::string("zhou1 ") + days[static_cast<std::size_t>(day - 1)]);
  }
}

TEST(MandarinReadingTest, DateTimes) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  struct DateTimeReading {
    const char* reply;  // UTF-8, as the date-time reply writes it
    const char* pinyin;
  };
  const DateTimeReading readings[] = {
      // The first second of a year, and the one after it.
      {u8"现在是2019年1月1日", "er4 ling2 yi1 jiu3 nian2 yi1 yue4 yi1 ri4"},
      {u8"现在是2020年1月1日0时0分1秒",
       "er4 ling2 er4 ling2 nian2 yi1 yue4 yi1 ri4 ling2 shi2 ling2 fen1 yi1 miao3"},
      // The last second of a year: every component two digits.
      {u8"现在是2018年12月31日23时59分59秒",
       "er4 ling2 yi1 ba1 nian2 shi2 er4 yue4 san1 shi2 yi1 ri4 er4 shi2 san1 shi2 "
       "wu3 shi2 jiu3 fen1 wu3 shi2 jiu3 miao3"},
      // A leap day.
      {u8"现在是2020年2月29日12时30分45秒",
       "er4 ling2 er4 ling2 nian2 er4 yue4 er4 shi2 jiu3 ri4 shi2 er4 shi2 san1 shi2 fen1 "
       "si4 shi2 wu3 miao3"},
      // Every component one digit; the hour 2 is 两, the other twos 二.
      {u8"现在是2018年3月5日9时5分7秒",
       "er4 ling2 yi1 ba1 nian2 san1 yue4 wu3 ri4 jiu3 shi2 wu3 fen1 qi1 miao3"},
      {u8"现在是2022年2月2日2时2分2秒",
       "er4 ling2 er4 er4 nian2 er4 yue4 er4 ri4 liang3 shi2 er4 fen1 er4 miao3"},
      // Tens: 十 alone for 10, and after a digit.
      {u8"现在是2000年10月10日10时10分10秒",
       "er4 ling2 ling2 ling2 nian2 shi2 yue4 shi2 ri4 shi2 shi2 shi2 fen1 shi2 miao3"},
      {u8"现在是2026年11月30日11时20分30秒",
       "er4 ling2 er4 liu4 nian2 shi2 yi1 yue4 san1 shi2 ri4 shi2 yi1 shi2 er4 shi2 fen1 "
       "san1 shi2 miao3"},
      // The time down to its last non-zero component.
      {u8"现在是2018年2月28日13时",
       "er4 ling2 yi1 ba1 nian2 er4 yue4 er4 shi2 ba1 ri4 shi2 san1 shi2"},
      {u8"现在是2008年8月8日20时8分",
       "er4 ling2 ling2 ba1 nian2 ba1 yue4 ba1 ri4 er4 shi2 shi2 ba1 fen1"},
      {u8"现在是2018年3月5日0时0分5秒",
       "er4 ling2 yi1 ba1 nian2 san1 yue4 wu3 ri4 ling2 shi2 ling2 fen1 wu3 miao3"},
      // Years digit by digit: repeated digits, 零 kept, the ends of the range.
      {u8"现在是1999年9月9日", "yi1 jiu3 jiu3 jiu3 nian2 jiu3 yue4 jiu3 ri4"},
      {u8"现在是100年1月1日", "yi1 ling2 ling2 nian2 yi1 yue4 yi1 ri4"},
      {u8"现在是9999年12月31日", "jiu3 jiu3 jiu3 jiu3 nian2 shi2 er4 yue4 san1 shi2 yi1 ri4"},
  };
  for (const DateTimeReading& r : readings) {
    expectReading(utf8ToGbk(r.reply), kNowPinyin + std::string("shi4 ") + r.pinyin);
  }
}

}  // namespace
