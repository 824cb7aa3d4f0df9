// Number formatting for the bulletins, with the project's one rounding rule:
// halves round away from zero (1.25 with one decimal is 1.3, 1536 bytes in
// whole kilobytes are 2K).
#pragma once

#include <cstdint>
#include <string>

namespace vornix {

// Rounds to the nearest whole number, halves away from zero.
int64_t RoundHalfAway(double value);

// value with the given number of decimals, right-aligned in width (a longer
// text stays whole). FormatFixed(0.25, 1, 6) == "   0.3".
std::string FormatFixed(double value, int decimals, int width);

// numerator / denominator with the given decimals, computed exactly in
// integers and rounded half away from zero; right-aligned in width.
// FormatRatio(256, 1024, 1, 6) == "   0.3".
std::string FormatRatio(int64_t numerator, int64_t denominator, int decimals, int width);

}  // namespace vornix
