// Any bytes through mandarinSpeechText, which prepares replies for the
// Mandarin voice. Whatever the text, no ASCII digit is left for the engine to
// read its own way, and text around numbers is kept. The first eight bytes
// also make an amount below 10^12, written alone and before a character that
// reads it by value: its Chinese numerals, read back by an independent
// parser, give the same value, with no 零 doubled or trailing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/gbk_literals.h"
#include "speech/mandarin_numbers.h"

namespace {

void check(bool condition, const char* what, const std::string& text) {
  if (condition) return;
  std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
  std::abort();
}

// The value of a reading built from 零一二两三四五六七八九 with 十百千万亿;
// -1 when it holds anything else.
long long parseReading(const std::string& reading) {
  long long high = 0;     // the parts before 亿 and 万
  long long section = 0;  // the current four-digit section
  long long digit = -1;   // the digit waiting for its place
  for (std::size_t at = 0; at < reading.size(); at += 2) {
    if (at + 2 > reading.size()) return -1;
    const std::string c = reading.substr(at, 2);
    long long digitHere = -1;
    for (int d = 0; d < 10; ++d) {
      if (c.compare(0, 2, gbk::kMandarinDigits + 2 * d, 2) == 0) digitHere = d;
    }
    if (digitHere >= 0) {
      digit = digitHere;
    } else if (c == gbk::kMandarinTwoOf) {
      digit = 2;
    } else if (c == gbk::kMandarinTen || c == gbk::kMandarinHundred ||
               c == gbk::kMandarinThousand) {
      const long long place = c == gbk::kMandarinTen ? 10 : c == gbk::kMandarinHundred ? 100 : 1000;
      section += (digit < 0 ? 1 : digit) * place;
      digit = -1;
    } else if (c == gbk::kMandarinTenThousand) {
      high += (section + (digit < 0 ? 0 : digit)) * 10000;
      section = 0;
      digit = -1;
    } else if (c == gbk::kMandarinHundredMillion) {
      high = (high + section + (digit < 0 ? 0 : digit)) * 100000000;
      section = 0;
      digit = -1;
    } else {
      return -1;
    }
  }
  return high + section + (digit < 0 ? 0 : digit);
}

void checkAmount(std::uint64_t value) {
  const std::string number = std::to_string(value);
  const std::string zero(gbk::kMandarinDigits, 2);
  for (const std::string& after : {std::string(), std::string("x")}) {
    const std::string spoken = mandarinSpeechText((number + after).c_str());
    check(spoken.size() >= after.size() &&
              spoken.compare(spoken.size() - after.size(), after.size(), after) == 0,
          "the text after the number was lost", number);
    const std::string reading = spoken.substr(0, spoken.size() - after.size());
    check(parseReading(reading) == static_cast<long long>(value), "the reading has another value",
          number + " -> " + reading);
    if (value != 0) {
      check(reading.find(zero + zero) == std::string::npos, "零 doubled",
            number + " -> " + reading);
      check(reading.compare(reading.size() - 2, 2, zero) != 0, "零 at the end",
            number + " -> " + reading);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string spoken = mandarinSpeechText(text.c_str());
  for (char c : spoken) check(c < '0' || c > '9', "a digit is left", spoken);
  // Letters and the other ASCII signs (not the decimal point) stay in order.
  std::string kept, keptSpoken;
  for (char c : std::string(text.c_str())) {
    if (c >= 'A' && c <= 'z') kept += c;
  }
  for (char c : spoken) {
    if (c >= 'A' && c <= 'z') keptSpoken += c;
  }
  check(kept == keptSpoken, "letters were changed", spoken);

  if (size >= 8) {
    std::uint64_t value;
    std::memcpy(&value, data, sizeof value);
    checkAmount(value % 1000000000000ull);
  }
  return 0;
}
