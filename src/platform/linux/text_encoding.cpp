// GBK <-> UTF-8 / UTF-16 with glibc's iconv. Code page 936 is glibc's "CP936"
// (GBK plus 0x80 for the euro sign, as on Windows).
#include "base/text_encoding.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>

namespace {

constexpr char kGbk[] = "CP936";

// Converts input with iconv, replacing each sequence it cannot convert by
// `replacement` and skipping `skip(in, left)` input bytes.
template <typename Out, typename Skip>
Out convert(const char* to, const char* from, const char* in, std::size_t inBytes,
            const Out& replacement, Skip skip) {
  Out out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  using Unit = typename Out::value_type;
  char buffer[256];
  char* input = const_cast<char*>(in);
  std::size_t left = inBytes;
  while (left > 0) {
    char* output = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t result = iconv(cd, &input, &left, &output, &room);
    out.append(reinterpret_cast<const Unit*>(buffer),
               static_cast<std::size_t>(output - buffer) / sizeof(Unit));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL (truncated at the end): replace and move on.
      out += replacement;
      const std::size_t n = skip(input, left);
      input += n;
      left -= n;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// A bad GBK sequence: a lead byte with a bad trail takes the lead alone, so
// the trail (often ASCII) is read again.
std::size_t skipGbk(const char*, std::size_t) { return 1; }

// A bad or unmappable UTF-8 sequence: skip one whole character.
std::size_t skipUtf8(const char* at, std::size_t left) {
  const auto lead = static_cast<unsigned char>(at[0]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // Stop at the first byte that cannot continue the character.
  std::size_t i = 1;
  while (i < length && i < left && (static_cast<unsigned char>(at[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// An unmappable or unpaired UTF-16 unit: a whole surrogate pair when it is one.
std::size_t skipUtf16(const char* at, std::size_t left) {
  if (left < 2) return left;
  char16_t unit;
  std::memcpy(&unit, at, 2);
  if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
    char16_t next;
    std::memcpy(&next, at + 2, 2);
    if (next >= 0xDC00 && next <= 0xDFFF) return 4;
  }
  return 2;
}

}  // namespace

std::string gbkToUtf8(TextValue text) {
  if (text == nullptr) return {};
  return convert<std::string>("UTF-8", kGbk, text, std::strlen(text), std::string("\xEF\xBF\xBD"),
                              skipGbk);
}

std::u16string gbkToUtf16(TextValue text) {
  if (text == nullptr) return {};
  return convert<std::u16string>("UTF-16LE", kGbk, text, std::strlen(text),
                                 std::u16string(u"\uFFFD"), skipGbk);
}

std::string utf8ToGbk(std::string_view utf8) {
  return convert<std::string>(kGbk, "UTF-8", utf8.data(), utf8.size(), std::string("?"), skipUtf8);
}

std::string utf16ToGbk(std::u16string_view utf16) {
  return convert<std::string>(kGbk, "UTF-16LE", reinterpret_cast<const char*>(utf16.data()),
                              utf16.size() * sizeof(char16_t), std::string("?"), skipUtf16);
}
