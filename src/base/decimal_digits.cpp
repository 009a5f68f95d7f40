#include "base/decimal_digits.h"

std::size_t writeDecimal(char* out, std::uint64_t magnitude, bool negative) {
  char reversed[20];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = 0;
  if (negative) out[length++] = '-';
  while (count != 0) out[length++] = reversed[--count];
  return length;
}

std::size_t writeDecimal(char* out, std::int32_t value) {
  // Through the magnitude as unsigned, so the most negative value has one.
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return writeDecimal(out, magnitude, value < 0);
}
