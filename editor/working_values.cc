/*
 * Converts numbers to and from text and byte flags to and from 16-bit masks, keeping no state
 * between calls.
 */
#include "editor/working_values.h"

#include <limits>

#include "common/text.h"

namespace vornix {

std::string PadNumber(int32_t n, int width) {
  return PadLeft(n, width, ' ');
}

int32_t TextToInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return 0;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    value = value * 10 + (s[i] - '0');
    // Testing after each digit keeps value far from int64_t overflow. The limit is 2147483648, one
    // above the int32_t maximum, so that -2147483648 still gets through.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return 0;
  return int32_t(value);
}

// With first 3 and count 2 the loop reads array[2] and array[3]; values 0 and 1 there give mask 2.
uint16_t PackBools(std::span<const uint8_t> array, int first, int count) {
  uint16_t mask = 0;
  for (int k = 0; k < count && k < 16; ++k)
    if (array[size_t(first - 1 + k)] != 0) mask |= uint16_t(1u << k);
  return mask;
}

void UnpackBools(std::span<uint8_t> array, int first, int count, uint16_t mask) {
  for (int k = 0; k < count && k < 16; ++k) array[size_t(first - 1 + k)] = (mask >> k) & 1;
}

}  // namespace vornix
