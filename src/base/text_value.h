// TextValue: the program's text type. A pointer to a NUL-terminated string of
// GBK (code page 936) bytes, or null, which every operation reads as the empty
// text. Lengths count bytes. A text an operation returns is a fresh block of
// the program heap owned by the caller, who releases it once.
#pragma once

#include <cstddef>

using TextValue = const char*;

// A block of exactly byteCount bytes (at least 1), contents undefined. Never
// null: when the heap cannot supply it the process ends through
// fatalRuntimeError with "分配 N 字节内存失败!".
char* allocateText(std::size_t byteCount);

// Gives a text (or any other block of the program heap) back. Null and the
// program's constant texts (gbk_literals.h) are ignored.
void releaseText(TextValue text);

// -1, 0 or +1 by unsigned bytes; the NUL takes part, so a proper prefix is the
// smaller text. Null equals the empty text.
int compareTexts(TextValue a, TextValue b);

// Bytes before the NUL; 0 for null.
std::size_t textLength(TextValue text);

// One fresh text holding the inputs one after the other; one allocation of
// the exact size; never null. The inputs stay the caller's.
TextValue concatTexts(TextValue first, TextValue second);
TextValue concatTexts(TextValue first, TextValue second, TextValue third);
TextValue concatTexts(const TextValue* texts, std::size_t count);

// A fresh text holding the given bytes; null when byteCount is 0. Used where
// the platform hands over a control's content.
TextValue copyToText(const char* bytes, std::size_t byteCount);
