#include "speech/voice_selection.h"

#include <gtest/gtest.h>

#include "base/text_encoding.h"

namespace {

struct DescriptionCase {
  const char* description;  // UTF-8 unless raw is set
  bool namesChinese;
  bool raw = false;  // description is GBK bytes as they stand
};

const DescriptionCase kDescriptions[] = {
    {"Chinese (Mandarin, latin as Pinyin)", true},
    {"chinese", true},
    {"CHINESE", true},
    {"Microsoft Huihui Desktop - ChInEsE (Simplified)", true},
    {"Hakka Chinese", true},
    {"Chinese (Cantonese)", true},
    {u8"微软中文语音", true},
    {u8"中文", true},
    {"Chines", false},
    {"Chi nese", false},
    {"Microsoft David Desktop - English (United States)", false},
    {u8"中 文", false},
    {"", false},
    // 爸形你 is B0 D6 D0 CE C4 E3: its middle bytes spell 中文 (D6 D0 CE C4)
    // across three characters.
    {u8"爸形你", false},
    {u8"爸形你中文", true},
    // 乧 is 81 63, its trail byte an ASCII 'c'; 丆 is 81 43, a 'C'.
    {u8"乧hinese", false},
    {u8"丆HINESE", false},
    {u8"乧chinese", true},
    // A stray lead byte at the end, and one before ASCII, stand for themselves.
    {"chinese\x81", true, true},
    {"\x81 chinese", true, true},
    {"\xB0", false, true},
};

TEST(VoiceSelectionTest, NamesChineseOnWholeCharactersWithoutCase) {
  for (const DescriptionCase& c : kDescriptions) {
    const std::string gbk = c.raw ? std::string(c.description) : utf8ToGbk(c.description);
    EXPECT_EQ(namesChinese(gbk.c_str()), c.namesChinese) << c.description;
  }
  EXPECT_FALSE(namesChinese(nullptr));
}

std::vector<std::string> gbkList(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* name : utf8) out.push_back(utf8ToGbk(name));
  return out;
}

TEST(VoiceSelectionTest, FirstMatchInListingOrderWins) {
  struct ListCase {
    std::vector<std::string> listing;
    std::optional<std::size_t> chosen;
  };
  const ListCase cases[] = {
      {gbkList({"English", "Chinese (Cantonese)", "Chinese (Mandarin)"}), 1},
      {gbkList({"Chinese (Mandarin, latin as Pinyin)", "Chinese (Mandarin, latin as English)"}), 0},
      {gbkList({"German", "Hakka Chinese", u8"中文女声"}), 1},
      {gbkList({"German", u8"中文女声", "Chinese"}), 1},
      {gbkList({u8"爸形你", u8"乧hinese", "French", "CHINESE"}), 3},
      {gbkList({"English", "German", u8"日本語"}), std::nullopt},
      {{}, std::nullopt},
  };
  for (const ListCase& c : cases) EXPECT_EQ(chooseChineseVoice(c.listing), c.chosen);
}

}  // namespace
