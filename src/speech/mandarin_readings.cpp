#include "speech/mandarin_readings.h"

#include <cstddef>
#include <cstring>

#include "base/gbk_literals.h"
#include "speech/gbk_characters.h"

namespace {

struct WordReading {
  const char* word;    // GBK
  const char* pinyin;  // syllables with their tone digits, 5 for the neutral tone
};

const WordReading kReadings[] = {
    // The engine knows 朵 only from words like 耳朵 and 花朵, where it is
    // neutral, and says the program's name qí duo.
    {gbk::kProgramName, "qi2 duo3"},
};

const WordReading* readingAt(std::string_view text, std::size_t at) {
  for (const WordReading& reading : kReadings) {
    const std::string_view word(reading.word);
    if (text.compare(at, word.size(), word) == 0) return &reading;
  }
  return nullptr;
}

}  // namespace

std::string withPinyinReadings(std::string_view gbkText) {
  std::string out;
  out.reserve(gbkText.size());
  std::size_t at = 0;
  while (at < gbkText.size()) {
    if (const WordReading* reading = readingAt(gbkText, at)) {
      out += ' ';
      out += reading->pinyin;
      out += ' ';
      at += std::strlen(reading->word);
      continue;
    }
    const std::size_t length = gbkCharacterLength(gbkText, at);
    out.append(gbkText, at, length);
    at += length;
  }
  return out;
}
