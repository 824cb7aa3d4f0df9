#include "generator/files/listing_order.h"

#include <algorithm>

#include "common/text.h"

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

void SortListing(std::vector<ListingEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const ListingEntry& a, const ListingEntry& b) { return ListsBefore(a, b); });
}

}  // namespace vornix::files
