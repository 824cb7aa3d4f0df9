// The small conversions between the configuration image and the editor's
// working values: numbers as text and runs of Boolean bytes as bit masks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vornix {

// Decimal text of n with blanks in front up to width; a longer text keeps its
// length. PadNumber(7, 3) == "  7".
std::string PadNumber(int32_t n, int width);

// The decimal value of s: leading blanks, then an optional sign and digits,
// nothing after them. 0 for anything else (trailing blanks, other characters,
// an empty text, a value outside 32 bits).
int32_t TextToInt(std::string_view s);

// Boolean arrays are numbered from 1: element e is array[e - 1].
// Bit k (k = 0 .. count - 1) is set when element first + k is non-zero.
uint16_t PackBools(std::span<const uint8_t> array, int first, int count);
// Element first + k becomes 1 when bit k of mask is set, else 0; no other changes.
void UnpackBools(std::span<uint8_t> array, int first, int count, uint16_t mask);

}  // namespace vornix
