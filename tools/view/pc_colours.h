// The PC's sixteen text colours: the attribute byte's layout, the exact RGB
// palette of the PC's colour display and how the colours map onto ANSI.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vornix {

// Background in the high four bits, foreground in the low four. Bulletins
// start in light grey on black, as the BBS leaves the caller's screen.
inline constexpr uint8_t kDefaultAttribute = 0x07;

inline constexpr int Foreground(uint8_t attribute) {
  return attribute & 0x0F;
}
inline constexpr int Background(uint8_t attribute) {
  return attribute >> 4;
}

// Colour 0..15 (black, blue, green, cyan, red, magenta, brown, light grey,
// then their bright forms) as CSS hex.
inline constexpr std::array<std::string_view, 16> kPcPalette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// The PC orders colours blue-green-red, ANSI red-green-blue.
inline constexpr std::array<int, 8> kAnsiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace vornix
