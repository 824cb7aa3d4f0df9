/*
 * Keeps the highest counts of a scan in a few slots without sorting on each user: an admitted
 * entry replaces the smallest one, and the table is sorted once at the end. Admit nothing after
 * sorting, since the sort moves slots without updating MinimumSlot.
 */
#include "generator/users/rank_table.h"

#include <algorithm>
#include <utility>

namespace vornix::users {

RankEntry RankEntryOf(const UserRecord& user) {
  RankEntry entry;
  entry.Name = user.Name;
  entry.Counts[kByCalls] = user.TimesCalled;
  entry.Counts[kByMessages] = user.MessagesPosted;
  entry.Counts[kByUploads] = user.Uploads;
  entry.Counts[kByDownloads] = user.Downloads;
  entry.UploadKB = user.UploadKB;
  entry.DownloadKB = user.DownloadKB;
  return entry;
}

RankTable EmptyRankTable(int size, RankKey key) {
  RankTable table;
  table.Size = std::clamp(size, 0, kRankTableCapacity);
  table.Key = key;
  return table;
}

void AdmitEntry(RankTable& table, const RankEntry& entry) {
  table.Slots[table.MinimumSlot] = entry;
  // Starts from the new entry's count. With 5, 3, 9, admitting 7 over the 3 leaves 5, 7, 9, and
  // the scan makes 5 in slot 0 the minimum.
  table.Minimum = entry.Counts[table.Key];
  for (int i = 0; i < table.Size; ++i) {
    uint16_t count = table.Slots[i].Counts[table.Key];
    if (count < table.Minimum) {
      table.Minimum = count;
      table.MinimumSlot = i;
    }
  }
}

void SortTableDescending(RankTable& table) {
  const RankKey k = table.Key;
  for (int i = 0; i < table.Size; ++i) {
    int best = i;
    uint16_t bestCount = table.Slots[i].Counts[k];
    for (int j = i + 1; j < table.Size; ++j) {
      if (table.Slots[j].Counts[k] > bestCount) {
        best = j;
        bestCount = table.Slots[j].Counts[k];
      }
    }
    if (best != i) std::swap(table.Slots[i], table.Slots[best]);
  }
}

}  // namespace vornix::users
