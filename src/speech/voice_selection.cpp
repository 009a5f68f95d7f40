#include "speech/voice_selection.h"

#include "base/gbk_literals.h"

namespace {

// One character of a GBK text: a lead byte 0x81..0xFE with a trail byte
// 0x40..0xFE (not 0x7F) is one double-byte character; every other byte,
// a stray lead byte included, stands for itself.
std::size_t characterLength(const unsigned char* at) {
  const unsigned char lead = at[0];
  if (lead < 0x81 || lead > 0xFE) return 1;
  const unsigned char trail = at[1];
  return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

unsigned char lowerAscii(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Does `pattern` (lower-case) start at character boundary `at` of `text`?
// Single-byte characters are compared without case, double-byte ones as they are.
bool matchesAt(const unsigned char* at, const unsigned char* pattern) {
  while (*pattern != 0) {
    if (*at == 0) return false;
    const std::size_t textLength = characterLength(at);
    const std::size_t patternLength = characterLength(pattern);
    if (textLength != patternLength) return false;
    if (textLength == 1) {
      if (lowerAscii(*at) != *pattern) return false;
    } else if (at[0] != pattern[0] || at[1] != pattern[1]) {
      return false;
    }
    at += textLength;
    pattern += patternLength;
  }
  return true;
}

bool containsOnCharacters(const unsigned char* text, const char* pattern) {
  const auto* wanted = reinterpret_cast<const unsigned char*>(pattern);
  for (const unsigned char* at = text; *at != 0; at += characterLength(at)) {
    if (matchesAt(at, wanted)) return true;
  }
  return false;
}

}  // namespace

bool namesChinese(TextValue description) {
  if (description == nullptr) return false;
  const auto* text = reinterpret_cast<const unsigned char*>(description);
  return containsOnCharacters(text, "chinese") || containsOnCharacters(text, gbk::kChineseWord);
}

std::optional<std::size_t> chooseChineseVoice(const std::vector<std::string>& gbkDescriptions) {
  for (std::size_t i = 0; i < gbkDescriptions.size(); ++i) {
    if (namesChinese(gbkDescriptions[i].c_str())) return i;
  }
  return std::nullopt;
}
