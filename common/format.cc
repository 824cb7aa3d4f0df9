/*
 * Formats numbers with fixed decimals by first rounding to an integer scaled by a power of ten,
 * then inserting the point into its digits, so no second rounding can occur.
 */
#include "common/format.h"

#include <cmath>

#include "common/text.h"

namespace vornix {

namespace {

// scaled is the value times 10^decimals, already rounded.
std::string PlaceDecimals(int64_t scaled, int decimals) {
  bool negative = scaled < 0;
  // Negating as unsigned also gives INT64_MIN its correct magnitude, which signed negation would
  // overflow.
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
  std::string digits = std::to_string(magnitude);
  if (decimals <= 0) return negative ? "-" + digits : digits;
  // Guarantees a digit before the point: 5 with two decimals becomes "005", then "0.05".
  if (int(digits.size()) <= decimals)
    digits = std::string(decimals + 1 - digits.size(), '0') + digits;
  size_t whole = digits.size() - size_t(decimals);
  std::string out = negative ? "-" : "";
  out.append(digits, 0, whole);
  out += '.';
  out.append(digits, whole, std::string::npos);
  return out;
}

int64_t PowerOfTen(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

int64_t RoundHalfAway(double value) {
  return int64_t(std::round(value));
}

std::string FormatFixed(double value, int decimals, int width) {
  int64_t scaled = RoundHalfAway(value * double(PowerOfTen(decimals)));
  return RightAlign(PlaceDecimals(scaled, decimals), width);
}

std::string FormatRatio(int64_t numerator, int64_t denominator, int decimals, int width) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  // The 128-bit product leaves room for scaling large numerators. The denominator must not be
  // zero.
  __int128 n = __int128(numerator) * PowerOfTen(decimals);
  bool negative = n < 0;
  if (negative) n = -n;
  __int128 q = n / denominator;
  // For 256 / 1024 with one decimal, n is 2560, q is 2 and the remainder 512; doubled it reaches
  // 1024, so q becomes 3.
  if ((n % denominator) * 2 >= denominator) ++q;
  int64_t scaled = int64_t(negative ? -q : q);
  return RightAlign(PlaceDecimals(scaled, decimals), width);
}

}  // namespace vornix
