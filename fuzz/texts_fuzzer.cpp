// compareTexts and concatTexts on any bytes. The input is cut at its NULs
// into up to four texts, each copied into a block of its exact size so an
// over-read shows; the first byte's low bits turn texts into null.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/text_value.h"

namespace {

void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

int sign(int v) { return (v > 0) - (v < 0); }

// Unsigned bytes, the shorter text the smaller when it is a prefix.
int expectedOrder(const std::string& a, const std::string& b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  const int order = std::memcmp(a.data(), b.data(), common);
  if (order != 0) return sign(order);
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned nullMask = data[0];
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const std::size_t restSize = size - 1;

  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= restSize && pieces.size() < 4; ++i) {
    if (i == restSize || rest[i] == '\0') {
      pieces.emplace_back(rest + start, i - start);
      start = i + 1;
    }
  }
  while (pieces.size() < 4) pieces.emplace_back();

  std::vector<char*> blocks;
  TextValue texts[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (nullMask & (1u << i)) {
      texts[i] = nullptr;  // reads as empty
      pieces[i].clear();
      continue;
    }
    char* block = static_cast<char*>(std::malloc(pieces[i].size() + 1));
    std::memcpy(block, pieces[i].c_str(), pieces[i].size() + 1);
    blocks.push_back(block);
    texts[i] = block;
  }

  for (std::size_t i = 0; i < 4; ++i) {
    check(textLength(texts[i]) == pieces[i].size(), "textLength");
    for (std::size_t j = 0; j < 4; ++j) {
      const int order = compareTexts(texts[i], texts[j]);
      check(order >= -1 && order <= 1, "compareTexts outside -1..1");
      check(order == expectedOrder(pieces[i], pieces[j]), "compareTexts order");
    }
  }

  const TextValue two = concatTexts(texts[0], texts[1]);
  check(two != nullptr && pieces[0] + pieces[1] == two, "concatTexts of two");
  const TextValue three = concatTexts(texts[1], texts[2], texts[3]);
  check(three != nullptr && pieces[1] + pieces[2] + pieces[3] == three, "concatTexts of three");
  const TextValue four = concatTexts(texts, 4);
  check(four != nullptr && pieces[0] + pieces[1] + pieces[2] + pieces[3] == four,
        "concatTexts of four");
  check(compareTexts(four, two) >= 0, "a text is not smaller than its prefix");
  releaseText(two);
  releaseText(three);
  releaseText(four);

  for (char* block : blocks) std::free(block);
  return 0;
}
