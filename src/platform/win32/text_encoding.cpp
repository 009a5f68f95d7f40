// GBK is code page 936; it is named explicitly rather than CP_ACP so that
// Chinese texts survive on a Windows whose ANSI code page is another one.
#include "base/text_encoding.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr UINT kGbkCodePage = 936;

std::wstring toWide(UINT codePage, const char* bytes, int length) {
  if (length <= 0) return {};
  const int needed = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, bytes, length, wide.data(), needed);
  return wide;
}

// WideCharToMultiByte puts the code page's default character, "?", in place
// of anything GBK cannot hold.
std::string fromWide(UINT codePage, const wchar_t* wide, int length) {
  if (length <= 0) return {};
  const int needed = WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(codePage, 0, wide, length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

std::u16string toU16(const std::wstring& wide) { return std::u16string(wide.begin(), wide.end()); }

// Windows would write one "?" per UTF-16 unit of a character outside the
// basic plane; one per character keeps both builds alike.
std::wstring foldSurrogates(std::u16string_view utf16) {
  std::wstring wide;
  wide.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      const bool pair = unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
                        utf16[i + 1] <= 0xDFFF;
      if (pair) ++i;
      wide += L'?';
    } else {
      wide += static_cast<wchar_t>(unit);
    }
  }
  return wide;
}

}  // namespace

std::string gbkToUtf8(TextValue text) {
  if (text == nullptr) return {};
  const std::wstring wide = toWide(kGbkCodePage, text, static_cast<int>(std::strlen(text)));
  return fromWide(CP_UTF8, wide.data(), static_cast<int>(wide.size()));
}

std::u16string gbkToUtf16(TextValue text) {
  if (text == nullptr) return {};
  return toU16(toWide(kGbkCodePage, text, static_cast<int>(std::strlen(text))));
}

std::string utf16ToGbk(std::u16string_view utf16) {
  const std::wstring wide = foldSurrogates(utf16);
  return fromWide(kGbkCodePage, wide.data(), static_cast<int>(wide.size()));
}

std::string utf8ToGbk(std::string_view utf8) {
  const std::wstring wide = toWide(CP_UTF8, utf8.data(), static_cast<int>(utf8.size()));
  return utf16ToGbk(std::u16string(wide.begin(), wide.end()));
}
