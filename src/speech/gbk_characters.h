// Walking a GBK text character by character, so that a search never matches
// a trail byte followed by the next character's lead byte.
#pragma once

#include <cstddef>
#include <string_view>

// Bytes of the GBK character at `at`: two for a lead byte with a valid trail,
// one otherwise (ASCII, or a stray byte kept as it is).
std::size_t gbkCharacterLength(std::string_view text, std::size_t at);
