// Texts cross into the Windows API as UTF-16 converted from GBK (code page
// 936), and come back the same way.
#pragma once

#include <string>

#include "base/text_encoding.h"
#include "base/text_value.h"

inline std::wstring wideFromGbk(TextValue text) {
  const std::u16string utf16 = gbkToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string gbkFromWide(const std::wstring& wide) {
  return utf16ToGbk(std::u16string(wide.begin(), wide.end()));
}
