// Any bytes through the conversions at the program's edges, read three ways:
// as GBK (cut at the first NUL, as a TextValue is), as UTF-8 and as UTF-16
// units. Checks that every result is well formed (no broken UTF-8, no
// unpaired surrogate), that the UTF-8 and UTF-16 results of one GBK text say
// the same, and the round trips: a GBK text that converts without a
// replacement comes back byte for byte, and what came from UTF-8 or UTF-16
// into GBK survives one more trip unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/text_encoding.h"

namespace {

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Decodes well-formed UTF-8 into code points; false for anything else
// (overlong forms, surrogates, beyond U+10FFFF, truncated sequences).
bool decodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t c;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto trail = static_cast<unsigned char>(text[i + k]);
      if ((trail & 0xC0) != 0x80) return false;
      c = (c << 6) | (trail & 0x3Fu);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out += c;
    i += length;
  }
  return true;
}

// Decodes UTF-16 into code points; false at an unpaired surrogate.
bool decodeUtf16(std::u16string_view text, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      out += 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
             (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else {
      out += unit;
    }
  }
  return true;
}

// A GBK text never holds a NUL byte: what comes out of utf8ToGbk and
// utf16ToGbk is read back up to the first one, as the program would.
std::string cutAtNul(const std::string& text) { return std::string(text.c_str()); }

void checkGbkText(const std::string& gbk) {
  const std::string utf8 = gbkToUtf8(gbk.c_str());
  const std::u16string utf16 = gbkToUtf16(gbk.c_str());
  std::u32string fromUtf8, fromUtf16;
  check(decodeUtf8(utf8, fromUtf8), "gbkToUtf8 gave malformed UTF-8");
  check(decodeUtf16(utf16, fromUtf16), "gbkToUtf16 gave an unpaired surrogate");
  check(fromUtf8 == fromUtf16, "gbkToUtf8 and gbkToUtf16 disagree");
  // One character per byte at most (a bad byte is one replacement).
  check(fromUtf8.size() <= gbk.size(), "more characters than GBK bytes");
  check(fromUtf8.find(U'\0') == std::u32string::npos, "a NUL appeared");
  if (fromUtf8.find(U'\uFFFD') == std::u32string::npos) {
    check(utf8ToGbk(utf8) == gbk, "GBK -> UTF-8 -> GBK changed the text");
    check(utf16ToGbk(utf16) == gbk, "GBK -> UTF-16 -> GBK changed the text");
  }
}

// A GBK text made from UTF-8 or UTF-16: characters GBK lacks are "?", so a
// further trip through Unicode gives it back unchanged.
void checkConvertedToGbk(const std::string& gbk, std::size_t characters) {
  check(gbk.size() <= 2 * characters, "more than two GBK bytes per character");
  const std::string text = cutAtNul(gbk);
  const std::string utf8 = gbkToUtf8(text.c_str());
  check(utf8.find("\xEF\xBF\xBD") == std::string::npos, "converted GBK is not valid GBK");
  check(utf8ToGbk(utf8) == text, "a second trip through UTF-8 changed the text");
  check(utf16ToGbk(gbkToUtf16(text.c_str())) == text, "a second trip through UTF-16 changed it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  checkGbkText(cutAtNul(bytes));

  // The bytes as UTF-8 (NULs included: they are characters there).
  const std::string fromUtf8 = utf8ToGbk(bytes);
  checkConvertedToGbk(fromUtf8, bytes.size());
  std::u32string codePoints;
  if (decodeUtf8(bytes, codePoints) && bytes.find('?') == std::string::npos &&
      fromUtf8.find('?') == std::string::npos) {
    // Every character found its GBK form: it comes back as it went.
    check(gbkToUtf8(cutAtNul(fromUtf8).c_str()) == cutAtNul(bytes), "UTF-8 round trip");
  }

  // The bytes as UTF-16 units (an odd last byte is left out).
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  const std::string fromUtf16 = utf16ToGbk(units);
  checkConvertedToGbk(fromUtf16, units.size());
  if (decodeUtf16(units, codePoints) && units.find(u'?') == std::u16string::npos &&
      fromUtf16.find('?') == std::string::npos) {
    const std::u16string back = gbkToUtf16(cutAtNul(fromUtf16).c_str());
    check(back == std::u16string(units.c_str()), "UTF-16 round trip");
  }
  return 0;
}
