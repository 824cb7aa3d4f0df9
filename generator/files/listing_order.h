// The order of the file listing: by SortKey, the area as three digits followed
// by the file name, cut to 12 characters (so the area and the first 9
// characters of the name), compared byte-wise, a key that is the beginning of
// another first; of equal keys the file whose record comes later first.
//
// Each listed file costs one ListingEntry of 16 bytes: its key and its record
// number. Everything else is read again from the database while writing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::files {

// The area number as exactly three digits: 7 gives "007".
std::string AreaPrefix(int area);
// AreaPrefix(area) followed by fileName, cut to 12 characters.
std::string MakeSortKey(int area, std::string_view fileName);

// A SortKey packed so that comparing the two numbers compares the keys: the
// area (which gives the same order as its three digits), the first 9 name
// bytes with zeros behind a shorter name, and the name's length (which puts
// "AB" before "AB\0").
struct ListingEntry {
  uint64_t KeyHigh;  // area (16 bits), name bytes 1..6
  uint32_t KeyLow;   // name bytes 7..9, then the length in the low byte
  uint32_t Record;   // 1-based record number in allfiles.dat
};
static_assert(sizeof(ListingEntry) == 16);

// REQUIRES: 1 <= area <= 999.
ListingEntry MakeListingEntry(int area, std::string_view fileName, uint32_t record);
int AreaOf(const ListingEntry& entry);
// The SortKey the entry stands for.
std::string SortKeyOf(const ListingEntry& entry);

// True when a is listed before b.
inline bool ListsBefore(const ListingEntry& a, const ListingEntry& b) {
  if (a.KeyHigh != b.KeyHigh) return a.KeyHigh < b.KeyHigh;
  if (a.KeyLow != b.KeyLow) return a.KeyLow < b.KeyLow;
  return a.Record > b.Record;
}

// Puts the entries into listing order (n log n), on up to threads threads
// for a long listing.
void SortListing(std::vector<ListingEntry>& entries, unsigned threads = 1);

}  // namespace vornix::files
