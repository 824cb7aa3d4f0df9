/*
 * Moves the head of the configuration file between disk and one byte array, using the block table
 * for both directions. Each block starts where the one before it ends (2 + 11 = 13, 13 + 5 = 18),
 * so the file position and the image offset stay in step without a seek per block.
 */
#include "editor/config_image.h"

#include "platform/file.h"
#include "platform/io_error.h"

namespace vornix {

std::string ConfigImage::TextAt(size_t offset, size_t capacity) const {
  return ReadText(at(offset), capacity);
}

bool ConfigFileIsValid(std::string_view configName) {
  try {
    File file = File::Open(configName, Access::kReadWrite);
    uint8_t version[2] = {};
    const size_t got = file.Read(version, 2);
    file.Close();
    // The low byte comes first: 10, 4 is 4 * 256 + 10 = 1034. A file of fewer than two bytes fails
    // on got.
    return got == 2 && version[1] == 4 && version[0] >= 10;
  } catch (const IoError&) {
    return false;
  }
}

ConfigImage LoadConfigImage(std::string_view configName) {
  ConfigImage image;
  File file = File::Open(configName, Access::kRead);
  for (const ImageBlock& block : kImageBlocks) file.Read(image.at(block.offset), block.size);
  file.Close();
  return image;
}

void WriteConfigImage(std::string_view configName, const ConfigImage& image) {
  File file = File::Open(configName, Access::kReadWrite);
  file.Seek(0);
  for (const ImageBlock& block : kImageBlocks) file.Write(image.at(block.offset), block.size);
  file.Close();
}

}  // namespace vornix
