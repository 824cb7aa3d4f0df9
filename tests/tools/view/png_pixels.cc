/*
 * Reads a PNG held in memory and counts its pixels by colour. ReadPngColours takes the size from
 * the header chunk, joins the data chunks, unpacks them with zlib and undoes the row filters
 * before it counts. Each failure it detects returns nothing and puts the reason in *why.
 */
#include "tests/tools/view/png_pixels.h"

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

namespace vornix::testing {

namespace {

// Each byte goes through uint8_t first, since a char may be signed and a value such as 0x89 would
// otherwise spread its sign over the higher bits.
uint32_t BigEndian32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);

Uncompress LoadUncompress() {
  // The handle is never closed, because the function pointer returned is valid only while the
  // library stays loaded.
  void* zlib = dlopen("libz.so.1", RTLD_NOW);
  return zlib ? reinterpret_cast<Uncompress>(dlsym(zlib, "uncompress")) : nullptr;
}

// Picks whichever of left, above and upper left is nearest to a + b - c, with ties going to a and
// then b. For 10, 20 and 15 the estimate is 15, so the result is c.
int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

std::optional<PngImage> ReadPngColours(const std::string& bytes, std::string* why) {
  // 33 bytes are the 8-byte signature and a full IHDR chunk: 13 bytes of data with 12 around them.
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    *why = "not a PNG file";
    return std::nullopt;
  }
  PngImage image;
  int channels = 0;
  std::string data;
  for (size_t at = 8; at + 8 <= bytes.size();) {
    uint32_t length = BigEndian32(bytes, at);
    std::string type = bytes.substr(at + 4, 4);
    // A chunk has 12 bytes besides its data: length, type and checksum. One that runs past the end
    // stops the walk, and the checksum is not compared.
    if (at + 12 + length > bytes.size()) break;
    std::string chunk = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      image.width = int(BigEndian32(chunk, 0));
      image.height = int(BigEndian32(chunk, 4));
      int depth = uint8_t(chunk[8]), colourType = uint8_t(chunk[9]), interlace = uint8_t(chunk[12]);
      channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) {
        *why = "unsupported PNG layout";
        return std::nullopt;
      }
    } else if (type == "IDAT") {
      // The image is a single zlib stream that may be cut anywhere between chunks, so the pieces
      // are joined before unpacking.
      data += chunk;
    }
    at += 12 + length;
  }
  Uncompress uncompress = LoadUncompress();
  if (!uncompress) {
    *why = "zlib not available";
    return std::nullopt;
  }
  size_t stride = size_t(image.width) * channels;
  // Each row has one filter byte ahead of its pixels: two RGB pixels take 7 bytes.
  std::vector<unsigned char> raw((stride + 1) * image.height);
  unsigned long rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const unsigned char*>(data.data()),
                 data.size()) != 0 ||
      rawSize != raw.size()) {
    *why = "bad image data";
    return std::nullopt;
  }
  // Undo each row's filter, then count the colours.
  std::vector<unsigned char> previous(stride, 0), row(stride);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* in = &raw[y * (stride + 1)];
    int filter = in[0];
    for (size_t x = 0; x < stride; ++x) {
      int a = x >= size_t(channels) ? row[x - channels] : 0, b = previous[x];
      int c = x >= size_t(channels) ? previous[x - channels] : 0;
      int predictor = filter == 1   ? a
                      : filter == 2 ? b
                      : filter == 3 ? (a + b) / 2
                      : filter == 4 ? Paeth(a, b, c)
                                    : 0;
      // The sum wraps at 256, as the filter requires: 250 plus a predictor of 10 gives 4.
      row[x] = uint8_t(in[1 + x] + predictor);
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = &row[size_t(x) * channels];
      // Alpha takes part in the unfiltering but is left out of the colour.
      ++image.pixelsByColour[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
    }
    previous = row;
  }
  return image;
}

}  // namespace vornix::testing
