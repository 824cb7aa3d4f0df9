/*
 * Reads and writes length-prefixed text in raw buffers, and offers case and padding helpers that
 * return new strings.
 */
#include "common/text.h"

namespace vornix {

std::string ReadText(const uint8_t* p, size_t capacity) {
  size_t n = std::min<size_t>(p[0], capacity);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void WriteText(uint8_t* p, size_t capacity, std::string_view value) {
  size_t n = std::min(value.size(), capacity);
  // The length has a single byte, so capacity must not exceed 255.
  p[0] = uint8_t(n);
  std::memcpy(p + 1, value.data(), n);
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return out;
}

std::string PadLeft(int32_t number, int width, char pad) {
  std::string digits = std::to_string(number);
  // Comparing as int makes a zero or negative width return the digits whole; as an unsigned value
  // a negative width would ask for enormous padding.
  if (int(digits.size()) >= width) return digits;
  return std::string(width - digits.size(), pad) + digits;
}

std::string RightAlign(std::string_view text, int width) {
  if (int(text.size()) >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  if (int(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

}  // namespace vornix
