// Just enough PNG reading to look at a browser's screenshot: 8-bit RGB or
// RGBA, not interlaced. zlib is loaded at run time (it is on every Debian
// system, headers or not).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vornix::testing {

struct PngImage {
  int width = 0;
  int height = 0;
  std::map<uint32_t, int> pixelsByColour;  // 0xRRGGBB -> count
};

// The image's colours, or nothing (with why) when it cannot be read.
std::optional<PngImage> ReadPngColours(const std::string& bytes, std::string* why);

}  // namespace vornix::testing
