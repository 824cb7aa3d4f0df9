// SearchData: the search-data block of the configuration file, right after
// the main record (its size and offsets in config_layout.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/config_record.h"
#include "common/text.h"

namespace vornix {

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
