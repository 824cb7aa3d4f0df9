/*
 * Keeps the ranking sorted by insertion, shifting slots from the last one upwards so that each is
 * copied before it is overwritten.
 */
#include "generator/files/top_files_table.h"

namespace vornix::files {

void ClearTopFiles(TopFileTable& table) {
  table.fill(TopFileSlot{});
}

void OfferTopFile(TopFileTable& table, uint16_t count, uint32_t record) {
  for (int i = 0; i < kTopFileSlots; ++i) {
    if (table[i].Count < count) {
      for (int j = kTopFileSlots - 1; j > i; --j) table[j] = table[j - 1];
      table[i] = TopFileSlot{count, record};
      return;
    }
  }
}

}  // namespace vornix::files
