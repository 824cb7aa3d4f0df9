// The editor's image of the configuration file: byte-exact copies of its
// first 3697 bytes (the main record and the search-data block), read and
// written as thirteen blocks in file order:
//
//   block  offset  bytes  content
//     1       0       2   Version
//     2       2      11   the run flags FileLister .. BackupLogs
//     3      13       5   Reserved1
//     4      18       1   DaysToTrim
//     5      19       6   Reserved2, Reserved3
//     6      25     260   ExcludeNames
//     7     285     255   NodesToProcess
//     8     540     999   AreasToProcess
//     9    1539     618   BulletinPrefix and the nine paths
//    10    2157     340   ReservedPaths
//    11    2497     201   BaudTable
//    12    2698     217   ProtocolTable
//    13    2915     782   ActivityTable
//
// The per-node statistics records behind them are never loaded.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/config_record.h"

namespace vornix {

struct ImageBlock {
  size_t offset;
  size_t size;
};

inline constexpr std::array<ImageBlock, 13> kImageBlocks = {{
    {0, 2},
    {2, 11},
    {13, 5},
    {18, 1},
    {19, 6},
    {25, 260},
    {285, 255},
    {540, 999},
    {1539, 618},
    {2157, 340},
    {2497, 201},
    {2698, 217},
    {2915, 782},
}};

// The stretches that the dialogs edit, by file offset.
namespace image_offset {
inline constexpr size_t kRunFlags = 2;
inline constexpr int kRunFlagCount = 11;
inline constexpr size_t kPathsBlock = 1539;
inline constexpr size_t kPathsBlockSize = 618;
inline constexpr size_t kBaudTable = 2497;
inline constexpr size_t kBaudTableEdited = 193;  // all but BaudOutput[5]
inline constexpr size_t kProtocolTable = 2698;
inline constexpr size_t kProtocolTableSize = 217;
inline constexpr size_t kActivityTable = 2915;
inline constexpr size_t kActivityTableSize = 782;
}  // namespace image_offset

struct ConfigImage {
  // Whatever a short file does not reach stays zero.
  std::array<uint8_t, kConfigHeadSize> bytes{};

  uint8_t* at(size_t offset) { return bytes.data() + offset; }
  const uint8_t* at(size_t offset) const { return bytes.data() + offset; }
  std::span<uint8_t> span(size_t offset, size_t size) { return {bytes.data() + offset, size}; }
  std::string TextAt(size_t offset, size_t capacity) const;
};

// The file can be opened for reading and writing and starts with a Version of
// 1034 .. 1279 (high byte 4, low byte 10 or more). Never throws.
bool ConfigFileIsValid(std::string_view configName);

// Reads the thirteen blocks, each whole or as much of it as the file holds.
ConfigImage LoadConfigImage(std::string_view configName);

// Writes the thirteen blocks from offset 0 into the existing file, which is
// not shortened: exactly the first 3697 bytes change.
void WriteConfigImage(std::string_view configName, const ConfigImage& image);

}  // namespace vornix
