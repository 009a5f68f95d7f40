// The Mandarin voice as the program uses it, against the installed espeak-ng:
// no audio server needed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/gbk_literals.h"
#include "platform/linux/speech/inspection.h"
#include "process_speech.h"

namespace {

std::string number(int value) { return std::to_string(value); }

struct ClockReading {
  int year, month, day, hour, minute, second;
};

// The date-time reply in the program's format: the time part up to its last
// non-zero component.
std::string dateTimeReply(const ClockReading& t) {
  std::string reply = std::string(gbk::kNowIs) + number(t.year) + gbk::kYear + number(t.month) +
                      gbk::kMonth + number(t.day) + gbk::kDay;
  if (t.second != 0) {
    reply += number(t.hour) + gbk::kHour + number(t.minute) + gbk::kMinute + number(t.second) +
             gbk::kSecond;
  } else if (t.minute != 0) {
    reply += number(t.hour) + gbk::kHour + number(t.minute) + gbk::kMinute;
  } else if (t.hour != 0) {
    reply += number(t.hour) + gbk::kHour;
  }
  return reply;
}

// Numbers reach the engine spelled out; the only digits left are the tone
// digits of a pinyin reading, one after each syllable ("qi2 duo3").
bool onlyToneDigits(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    const bool afterLetter = i > 0 && text[i - 1] >= 'a' && text[i - 1] <= 'z';
    const bool toneDigit = text[i] >= '1' && text[i] <= '5';
    const bool alone = i + 1 == text.size() || text[i + 1] < '0' || text[i + 1] > '9';
    if (!afterLetter || !toneDigit || !alone) return false;
  }
  return true;
}

// Every reply the program can speak, the clock ones over a table of times.
std::vector<std::string> spokenReplies() {
  std::vector<std::string> replies = {gbk::kReplyGender, gbk::kReplyName, gbk::kReplyOk};
  for (int hour = 0; hour < 24; ++hour)
    replies.push_back(std::string(gbk::kNow) + number(hour) + gbk::kHourSuffix);
  for (int day = 1; day <= 7; ++day) replies.push_back(std::string(gbk::kNowWeekday) + number(day));
  const ClockReading times[] = {
      {2018, 2, 28, 1, 49, 24},   {2018, 2, 28, 13, 0, 0},    {2018, 3, 3, 9, 5, 0},
      {2018, 3, 4, 0, 0, 0},      {2018, 3, 5, 0, 0, 5},      {2018, 12, 31, 23, 59, 59},
      {2008, 10, 10, 10, 10, 10}, {2000, 1, 1, 20, 2, 2},     {100, 1, 1, 0, 0, 0},
      {9999, 12, 31, 0, 0, 0},    {2026, 11, 30, 12, 20, 30},
  };
  for (const ClockReading& t : times) replies.push_back(dateTimeReply(t));
  return replies;
}

TEST(SpeechQualityTest, SpeaksWithTheMandarinVoiceThatReadsHanzi) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  const std::vector<espeak_speech::ListedVoice> ranked =
      espeak_speech::rankedVoices(processSpeech());
  ASSERT_FALSE(ranked.empty());
  EXPECT_EQ(ranked.front().identifier, "sit/cmn-Latn-pinyin");
  const auto chosen = espeak_speech::chosenVoice(processSpeech());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->identifier, "sit/cmn-Latn-pinyin");
  EXPECT_EQ(chosen->name, "Chinese (Mandarin, latin as Pinyin)");
}

TEST(SpeechQualityTest, EveryReplyStaysInMandarin) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  for (const std::string& reply : spokenReplies()) {
    const std::string text = espeak_speech::engineText(reply.c_str());
    EXPECT_TRUE(onlyToneDigits(text)) << text;
    const std::string phonemes = espeak_speech::phonemesOf(processSpeech(), reply.c_str());
    EXPECT_FALSE(phonemes.empty()) << text;
    // espeak-ng marks a switch of language as "(en)" or the like.
    EXPECT_EQ(phonemes.find('('), std::string::npos) << text << " -> " << phonemes;
  }
}

TEST(SpeechQualityTest, FixedRepliesAreAudible) {
  ASSERT_TRUE(espeak_speech::ensureEngine(processSpeech()));
  const int rate = espeak_speech::sampleRate(processSpeech());
  ASSERT_GT(rate, 0);
  for (const char* reply : {gbk::kReplyGender, gbk::kReplyName, gbk::kReplyOk}) {
    const std::vector<std::int16_t> samples = espeak_speech::synthesize(processSpeech(), reply);
    double energy = 0;
    for (std::int16_t s : samples) energy += static_cast<double>(s) * s;
    const double seconds = static_cast<double>(samples.size()) / rate;
    EXPECT_GT(seconds, 0.3) << espeak_speech::engineText(reply);
    EXPECT_LT(seconds, 5.0) << espeak_speech::engineText(reply);
    const double rms =
        samples.empty() ? 0 : std::sqrt(energy / static_cast<double>(samples.size()));
    EXPECT_GT(rms, 500) << espeak_speech::engineText(reply);
  }
}

}  // namespace
