// Conversions at the program's edges. Inside, texts are GBK; the Windows API
// and SAPI take UTF-16 (code page 936 on the GBK side), GTK and espeak-ng
// UTF-8. Each platform implements these once.
#pragma once

#include <string>
#include <string_view>

#include "base/text_value.h"

// GBK to UTF-8 / UTF-16. Bytes that are not valid GBK are replaced (U+FFFD,
// or the code page's own replacement on Windows), never a crash.
std::string gbkToUtf8(TextValue text);
std::u16string gbkToUtf16(TextValue text);

// UTF-8 / UTF-16 to GBK. A character GBK cannot hold becomes one "?", as
// Windows does; malformed input is replaced the same way, never a crash.
std::string utf8ToGbk(std::string_view utf8);
std::string utf16ToGbk(std::u16string_view utf16);
