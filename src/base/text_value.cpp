#include "base/text_value.h"

#include <cstring>

#include "base/fatal_error.h"
#include "base/gbk_literals.h"
#include "base/program_heap.h"

namespace {

bool isConstantText(TextValue text) {
  std::size_t count = 0;
  const gbk::Literal* literals = gbk::allGbkLiterals(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (literals[i].bytes == text) return true;
  }
  return false;
}

}  // namespace

char* allocateText(std::size_t byteCount) {
  void* block = allocateFromProgramHeap(byteCount);
  if (block == nullptr) reportAllocationFailure(byteCount);
  return static_cast<char*>(block);
}

void releaseText(TextValue text) {
  if (text == nullptr || isConstantText(text)) return;
  releaseToProgramHeap(const_cast<char*>(text));
}

int compareTexts(TextValue a, TextValue b) {
  if (a == nullptr) return (b == nullptr || *b == '\0') ? 0 : -1;
  if (b == nullptr) return *a == '\0' ? 0 : 1;
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
    if (*x == 0) return 0;
  }
}

std::size_t textLength(TextValue text) { return text == nullptr ? 0 : std::strlen(text); }

TextValue concatTexts(const TextValue* texts, std::size_t count) {
  // Measure each input once, allocate once, copy each once. The program joins
  // two or three texts; inputs past the kept lengths are measured again.
  constexpr std::size_t kKeptLengths = 8;
  std::size_t lengths[kKeptLengths] = {};
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = textLength(texts[i]);
    if (i < kKeptLengths) lengths[i] = length;
    total += length;
  }
  char* joined = allocateText(total + 1);
  char* end = joined;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = i < kKeptLengths ? lengths[i] : textLength(texts[i]);
    if (length != 0) std::memcpy(end, texts[i], length);
    end += length;
  }
  *end = '\0';
  return joined;
}

TextValue concatTexts(TextValue first, TextValue second) {
  const TextValue texts[] = {first, second};
  return concatTexts(texts, 2);
}

TextValue concatTexts(TextValue first, TextValue second, TextValue third) {
  const TextValue texts[] = {first, second, third};
  return concatTexts(texts, 3);
}

TextValue copyToText(const char* bytes, std::size_t byteCount) {
  if (byteCount == 0) return nullptr;
  char* text = allocateText(byteCount + 1);
  std::memcpy(text, bytes, byteCount);
  text[byteCount] = '\0';
  return text;
}
