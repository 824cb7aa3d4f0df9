// The ranking of the most downloaded files: 16 slots, most downloads first;
// slots 1 to 15 are shown, slot 16 holds the next candidate.
#pragma once

#include <array>
#include <cstdint>

namespace vornix::files {

inline constexpr int kTopFileSlots = 16;
inline constexpr int kTopFilesShown = 15;

struct TopFileSlot {
  uint16_t Count = 0;   // FileDownloads of the file
  uint32_t Record = 0;  // 1-based record number; 0 marks an empty slot
  bool operator==(const TopFileSlot&) const = default;
};

// slots[0] is slot 1.
using TopFileTable = std::array<TopFileSlot, kTopFileSlots>;

void ClearTopFiles(TopFileTable& table);
// Puts the file into the first slot whose count is below count (the slots
// from there on move down one place and the last one is lost); when there is
// none, nothing changes. So a file without downloads never enters, and of
// equal counts the one offered first stays ahead.
void OfferTopFile(TopFileTable& table, uint16_t count, uint32_t record);

}  // namespace vornix::files
