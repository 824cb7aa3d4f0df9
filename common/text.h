// Length-prefixed text fields and the small text helpers every program uses.
//
// A field of capacity N is N + 1 bytes: a length byte, then N character bytes
// of which only the counted ones mean anything. The bytes behind the text are
// kept as read, so an unchanged record is written back byte for byte. A length
// byte above the capacity is read as the capacity, never past it.
// All texts are code page 437 bytes held in std::string.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vornix {

template <size_t N>
struct Text {
  static constexpr size_t kCapacity = N;
  static constexpr size_t kSize = N + 1;

  uint8_t Length = 0;  // as stored; may exceed N in a damaged file
  std::array<uint8_t, N> Chars{};

  size_t size() const { return std::min<size_t>(Length, N); }
  bool empty() const { return size() == 0; }
  std::string str() const { return std::string(Chars.begin(), Chars.begin() + size()); }
  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(Chars.data()), size());
  }
  // Stores the value cut to the capacity; the bytes behind it stay as they were.
  void Set(std::string_view value) {
    size_t n = std::min(value.size(), N);
    std::memcpy(Chars.data(), value.data(), n);
    Length = uint8_t(n);
  }
  void Decode(const uint8_t* p) {
    Length = p[0];
    std::memcpy(Chars.data(), p + 1, N);
  }
  void Encode(uint8_t* p) const {
    p[0] = Length;
    std::memcpy(p + 1, Chars.data(), N);
  }
  bool operator==(const Text&) const = default;
};

// Reads a length-prefixed text of the given capacity starting at p.
std::string ReadText(const uint8_t* p, size_t capacity);
// Writes value (cut to capacity) as a length-prefixed text at p; the bytes
// behind the text are left as they are.
void WriteText(uint8_t* p, size_t capacity, std::string_view value);

// Every letter a to z replaced by its capital; other bytes unchanged.
std::string UpperCase(std::string_view text);

// Decimal text of number with pad in front up to width; a longer number stays whole.
// PadLeft(7, 3, '0') == "007".
std::string PadLeft(int32_t number, int width, char pad);

// text with blanks in front up to width (a longer text stays whole).
std::string RightAlign(std::string_view text, int width);
// text followed by blanks up to width (a longer text stays whole).
std::string PadRight(std::string_view text, int width);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Cuts text to at most capacity bytes.
inline std::string Cut(std::string_view text, size_t capacity) {
  return std::string(text.substr(0, std::min(text.size(), capacity)));
}

}  // namespace vornix
