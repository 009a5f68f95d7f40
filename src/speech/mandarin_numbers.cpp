#include "speech/mandarin_numbers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/gbk_literals.h"
#include "speech/gbk_characters.h"

namespace {

// Above this many digits a number is read digit by digit (12 digits reach
// 千亿, the largest unit spelled here).
constexpr std::size_t kLongestAmount = 12;
// A run of digits before 年 is a year when it has at least this many digits;
// shorter ones (3年, 10年) are amounts of years.
constexpr std::size_t kShortestYear = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view digitWord(int digit) {
  return std::string_view(gbk::kMandarinDigits + 2 * digit, 2);
}

bool characterIs(std::string_view text, std::size_t at, const char* gbkCharacter) {
  return at < text.size() && gbkCharacterLength(text, at) == 2 &&
         text.compare(at, 2, gbkCharacter) == 0;
}

void appendDigits(std::string& out, std::string_view digits) {
  for (char c : digits) out += digitWord(c - '0');
}

// Amounts below 10^12, read as a Mandarin speaker does: sections of four
// digits for 亿 and 万; one 零 for each gap of zeros before a non-zero digit;
// a leading 一十 is said 十; a leading 2 before 千, 万 or 亿 is 两.
void appendAmount(std::string& out, std::uint64_t value) {
  if (value == 0) {
    out += digitWord(0);
    return;
  }
  const char* const places[] = {gbk::kMandarinThousand, gbk::kMandarinHundred, gbk::kMandarinTen,
                                ""};
  const char* const sectionUnits[] = {gbk::kMandarinHundredMillion, gbk::kMandarinTenThousand, ""};
  const std::uint64_t sectionSizes[] = {100000000, 10000, 1};
  bool written = false;
  bool zeroPending = false;
  for (int s = 0; s < 3; ++s) {
    const auto section = static_cast<int>((value / sectionSizes[s]) % 10000);
    if (section == 0) {
      zeroPending = written;
      continue;
    }
    if (written && section < 1000) zeroPending = true;
    const bool sectionIsTwo = section == 2 && !written && sectionUnits[s][0] != '\0';
    for (int p = 0, divisor = 1000; p < 4; ++p, divisor /= 10) {
      const int digit = (section / divisor) % 10;
      if (digit == 0) {
        zeroPending = zeroPending || written;
        continue;
      }
      if (zeroPending && written) out += digitWord(0);
      zeroPending = false;
      const bool leadingTen = p == 2 && digit == 1 && !written;
      const bool twoOf = digit == 2 && !written && (p == 0 || sectionIsTwo);
      if (twoOf) {
        out += gbk::kMandarinTwoOf;
      } else if (!leadingTen) {
        out += digitWord(digit);
      }
      out += places[p];
      written = true;
    }
    out += sectionUnits[s];
    zeroPending = false;
  }
}

}  // namespace

std::string mandarinSpeechText(TextValue text) {
  std::string out;
  if (text == nullptr) return out;
  const std::string_view in(text);
  std::size_t at = 0;
  bool fraction = false;  // the digits after a decimal point
  while (at < in.size()) {
    if (!isDigit(in[at])) {
      const std::size_t length = gbkCharacterLength(in, at);
      out.append(in, at, length);
      at += length;
      continue;
    }
    std::size_t end = at;
    while (end < in.size() && isDigit(in[end])) ++end;
    const std::string_view digits = in.substr(at, end - at);
    const bool year = digits.size() >= kShortestYear && characterIs(in, end, gbk::kYear);
    if (year || fraction || digits.size() > kLongestAmount ||
        (digits.size() > 1 && digits[0] == '0')) {
      appendDigits(out, digits);
    } else if (digits == "2" &&
               (characterIs(in, end, gbk::kHourSuffix) || characterIs(in, end, gbk::kHour))) {
      out += gbk::kMandarinTwoOf;  // the hour: 两点, 两时
    } else {
      std::uint64_t value = 0;
      for (char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
      appendAmount(out, value);
    }
    // A decimal point between digits is read 点 (the same character as the hour's).
    fraction = !fraction && end + 1 < in.size() && in[end] == '.' && isDigit(in[end + 1]);
    if (fraction) {
      out += gbk::kHourSuffix;
      ++end;
    }
    at = end;
  }
  return out;
}
