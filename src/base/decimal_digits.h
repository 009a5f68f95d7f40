// Decimal digits without the C library's printf, whose size specifiers
// differ between C runtimes and which the fatal path must not need.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest text writeDecimal makes: a sign and 20 digits.
constexpr std::size_t kMostDecimalBytes = 21;

// Writes "-" when negative, then the magnitude's digits without leading
// zeros, at out; gives the number of bytes written. No NUL.
std::size_t writeDecimal(char* out, std::uint64_t magnitude, bool negative);

// The "%d" form of a 32-bit value, the most negative one included.
std::size_t writeDecimal(char* out, std::int32_t value);
