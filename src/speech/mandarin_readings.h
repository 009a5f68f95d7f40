// Words the Mandarin voice would read with the wrong tones, handed to it as
// pinyin with tone digits (qi2 duo3), which its Pinyin voice reads as written.
// Only the spoken text changes; the notice shows the reply as it is.
#pragma once

#include <string>
#include <string_view>

// GBK in, GBK out (the readings are ASCII). Each word of the table is matched
// on character boundaries and replaced by its reading, set off by spaces so
// that it stays a word of its own. Run it on the text mandarinSpeechText
// gives: the tone digits are not numbers to spell out.
std::string withPinyinReadings(std::string_view gbkText);
