// SearchData: the 1200-byte search-data block at offset 2497 of the
// configuration file. Offsets relative to the block:
//     0 BaudBbsName (text 22)         23 BaudSysopName (text 22)
//    46 BaudSearch (5 x text 22)     161 BaudOutput (5 x text 7)
//   201 ProtocolSearch (7 x text 22) 362 ProtocolOutput (7 x text 7)
//   418 ActivitySearch (17 x text 22) 809 ActivityOutput (17 x text 22)
// The editor edits it as three tables: BaudTable 0..200, ProtocolTable
// 201..417 and ActivityTable 418..1199.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/config_record.h"
#include "common/text.h"

namespace vornix {

namespace search_offset {
inline constexpr size_t kBaudBbsName = 0;
inline constexpr size_t kBaudSysopName = 23;
inline constexpr size_t kBaudSearch = 46;
inline constexpr size_t kBaudOutput = 161;
inline constexpr size_t kProtocolSearch = 201;
inline constexpr size_t kProtocolOutput = 362;
inline constexpr size_t kActivitySearch = 418;
inline constexpr size_t kActivityOutput = 809;
inline constexpr size_t kBaudTableSize = 201;
inline constexpr size_t kProtocolTableSize = 217;
inline constexpr size_t kActivityTableSize = 782;
}  // namespace search_offset

inline constexpr int kBaudEntries = 5;
inline constexpr int kProtocolEntries = 7;
inline constexpr int kActivityEntries = 17;

// Entry i of each table (1-based in the descriptions) is index i - 1 here.
struct SearchData {
  Text<22> BaudBbsName{};
  Text<22> BaudSysopName{};
  std::array<Text<22>, kBaudEntries> BaudSearch{};
  std::array<Text<7>, kBaudEntries> BaudOutput{};
  std::array<Text<22>, kProtocolEntries> ProtocolSearch{};
  std::array<Text<7>, kProtocolEntries> ProtocolOutput{};
  std::array<Text<22>, kActivityEntries> ActivitySearch{};
  std::array<Text<22>, kActivityEntries> ActivityOutput{};

  // REQUIRES: bytes.size() >= kSearchDataSize.
  static SearchData Decode(std::span<const uint8_t> bytes);
  std::array<uint8_t, kSearchDataSize> Encode() const;
  bool operator==(const SearchData&) const = default;
};

}  // namespace vornix
