#include "generator/users/rank_table.h"

#include <algorithm>
#include <utility>

namespace vornix::users {

RankEntry RankEntryOf(const UserRecord& user) {
  RankEntry entry;
  entry.name = user.name;
  entry.counts[kByCalls] = user.timesCalled;
  entry.counts[kByMessages] = user.messagesPosted;
  entry.counts[kByUploads] = user.uploads;
  entry.counts[kByDownloads] = user.downloads;
  entry.uploadKB = user.uploadKB;
  entry.downloadKB = user.downloadKB;
  return entry;
}

RankTable EmptyRankTable(int size, RankKey key) {
  RankTable table;
  table.size = std::clamp(size, 0, kRankTableCapacity);
  table.key = key;
  return table;
}

void AdmitEntry(RankTable& table, const RankEntry& entry) {
  table.slots[table.minimumSlot] = entry;
  table.minimum = entry.counts[table.key];
  for (int i = 0; i < table.size; ++i) {
    uint16_t count = table.slots[i].counts[table.key];
    if (count < table.minimum) {
      table.minimum = count;
      table.minimumSlot = i;
    }
  }
}

void SortTableDescending(RankTable& table) {
  const RankKey k = table.key;
  for (int i = 0; i < table.size; ++i) {
    int best = i;
    uint16_t bestCount = table.slots[i].counts[k];
    for (int j = i + 1; j < table.size; ++j) {
      if (table.slots[j].counts[k] > bestCount) {
        best = j;
        bestCount = table.slots[j].counts[k];
      }
    }
    if (best != i) std::swap(table.slots[i], table.slots[best]);
  }
}

}  // namespace vornix::users
