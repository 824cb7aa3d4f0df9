#include "generator/files/listing_order.h"

#include <algorithm>
#include <utility>

#include "common/text.h"
#include "platform/work_pool.h"

namespace vornix::files {

namespace {

constexpr size_t kKeyCapacity = 12;
constexpr size_t kKeyNameBytes = 9;  // what the three-digit prefix leaves of the key

}  // namespace

std::string AreaPrefix(int area) {
  return PadLeft(area, 3, '0');
}

std::string MakeSortKey(int area, std::string_view fileName) {
  return Cut(AreaPrefix(area) + std::string(fileName), kKeyCapacity);
}

ListingEntry MakeListingEntry(int area, std::string_view fileName, uint32_t record) {
  size_t length = std::min(fileName.size(), kKeyNameBytes);
  uint8_t name[kKeyNameBytes] = {};
  for (size_t i = 0; i < length; ++i) name[i] = uint8_t(fileName[i]);
  uint64_t high = uint64_t(area) << 48;
  for (int i = 0; i < 6; ++i) high |= uint64_t(name[i]) << (40 - 8 * i);
  uint32_t low = (uint32_t(name[6]) << 24) | (uint32_t(name[7]) << 16) | (uint32_t(name[8]) << 8) |
                 uint32_t(length);
  return ListingEntry{high, low, record};
}

int AreaOf(const ListingEntry& entry) {
  return int(entry.KeyHigh >> 48);
}

std::string SortKeyOf(const ListingEntry& entry) {
  std::string name;
  for (int i = 0; i < 6; ++i) name += char((entry.KeyHigh >> (40 - 8 * i)) & 0xFF);
  for (int i = 0; i < 3; ++i) name += char((entry.KeyLow >> (24 - 8 * i)) & 0xFF);
  name.resize(entry.KeyLow & 0xFF);
  return AreaPrefix(AreaOf(entry)) + name;
}

void SortListing(std::vector<ListingEntry>& entries, unsigned threads) {
  const auto before = [](const ListingEntry& a, const ListingEntry& b) {
    return ListsBefore(a, b);
  };
  // Parts of a power of two, none shorter than kLeast entries: each sorted on
  // a thread, then merged pairwise, a level of merges at a time, between the
  // entries and a buffer as large. No two entries are equal (the record
  // numbers differ), so the order is the one std::sort gives.
  constexpr size_t kLeast = 65536;
  const size_t n = entries.size();
  size_t parts = 1;
  while (parts * 2 <= threads && n / (parts * 2) >= kLeast) parts *= 2;
  if (parts == 1) {
    std::sort(entries.begin(), entries.end(), before);
    return;
  }
  std::vector<size_t> bounds(parts + 1);
  for (size_t i = 0; i <= parts; ++i) bounds[i] = n * i / parts;
  WorkPool pool{unsigned(parts)};
  pool.Run(parts, [&](size_t i) {
    std::sort(entries.begin() + long(bounds[i]), entries.begin() + long(bounds[i + 1]), before);
  });
  std::vector<ListingEntry> buffer(n);
  std::vector<ListingEntry>* from = &entries;
  std::vector<ListingEntry>* to = &buffer;
  for (size_t width = 1; width < parts; width *= 2) {
    pool.Run(parts / (2 * width), [&](size_t k) {
      const size_t a = bounds[2 * k * width];
      const size_t b = bounds[(2 * k + 1) * width];
      const size_t c = bounds[(2 * k + 2) * width];
      std::merge(from->begin() + long(a), from->begin() + long(b), from->begin() + long(b),
                 from->begin() + long(c), to->begin() + long(a), before);
    });
    std::swap(from, to);
  }
  if (from != &entries) entries.swap(buffer);
}

}  // namespace vornix::files
