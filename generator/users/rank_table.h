// The top-ten tables of the user bulletins: a fixed array of slots ranked by
// one of four unsigned 16-bit counts, filled during the scan and sorted after.
#pragma once

#include <array>
#include <cstdint>

#include "generator/users/user_record.h"

namespace vornix::users {

inline constexpr int kRankTableCapacity = 20;

// Index of the count a table ranks by.
enum RankKey : int {
  kByCalls = 0,      // TimesCalled
  kByMessages = 1,   // MessagesPosted
  kByUploads = 2,    // Uploads
  kByDownloads = 3,  // Downloads
};

// What a table keeps of one user; copied whole. An empty entry is all zero.
struct RankEntry {
  UserName Name;
  std::array<uint16_t, 4> Counts{};  // indexed by RankKey
  int32_t UploadKB = 0;
  int32_t DownloadKB = 0;
};

RankEntry RankEntryOf(const UserRecord& user);

struct RankTable {
  std::array<RankEntry, kRankTableCapacity> Slots{};
  int Size = 0;  // slots 0 .. Size-1 are used
  RankKey Key = kByCalls;
  uint16_t Minimum = 0;  // the smallest count in the used slots ...
  int MinimumSlot = 0;   // ... and the slot that holds it
};

// A table of size used slots (cut to 0 .. kRankTableCapacity), all empty.
RankTable EmptyRankTable(int size, RankKey key);

// True when the entry would enter the table: its count is strictly above the
// current minimum. A count of 0 never qualifies, and on a tie with the
// minimum of a full table the user already in the table keeps the place.
inline bool Qualifies(const RankTable& table, const RankEntry& entry) {
  return entry.Counts[table.Key] > table.Minimum;
}

// Puts the entry into the minimum slot, then finds the new minimum: the
// smallest count of the used slots, in the first slot that holds it, except
// that the entry's own slot stays the minimum slot when its count ties with it.
// REQUIRES: Qualifies(table, entry).
void AdmitEntry(RankTable& table, const RankEntry& entry);

// Selection sort, largest count first (unsigned compare); on equal counts the
// first one found stays ahead, and empty entries end at the bottom.
void SortTableDescending(RankTable& table);

}  // namespace vornix::users
