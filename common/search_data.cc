/*
 * Converts the search-data block between bytes and a struct of text tables. Decode and Encode walk
 * the same tables in the same order through EachText, which works out where each entry lies and
 * hands it to a small lambda that does the copying. A table added to one must be added to the
 * other.
 */
#include "common/search_data.h"

#include <cassert>

namespace vornix {

namespace o = search_offset;

namespace {
// Entries are packed without gaps, so the stride follows from the capacity: 23 bytes for Text<22>,
// 8 for Text<7>.
template <size_t N, size_t K, typename Op>
void EachText(std::array<Text<N>, K>& texts, size_t offset, Op op) {
  for (size_t i = 0; i < K; ++i) op(texts[i], offset + i * Text<N>::kSize);
}
// Encode is a const method and sees const arrays, which the overload above cannot bind.
template <size_t N, size_t K, typename Op>
void EachText(const std::array<Text<N>, K>& texts, size_t offset, Op op) {
  for (size_t i = 0; i < K; ++i) op(texts[i], offset + i * Text<N>::kSize);
}
}  // namespace

SearchData SearchData::Decode(std::span<const uint8_t> bytes) {
  assert(bytes.size() >= kSearchDataSize);
  const uint8_t* p = bytes.data();
  SearchData s;
  // Generic because the tables hold texts of different capacities.
  auto decode = [p](auto& text, size_t at) { text.Decode(p + at); };
  s.BaudBbsName.Decode(p + o::kBaudBbsName);
  s.BaudSysopName.Decode(p + o::kBaudSysopName);
  EachText(s.BaudSearch, o::kBaudSearch, decode);
  EachText(s.BaudOutput, o::kBaudOutput, decode);
  EachText(s.ProtocolSearch, o::kProtocolSearch, decode);
  EachText(s.ProtocolOutput, o::kProtocolOutput, decode);
  EachText(s.ActivitySearch, o::kActivitySearch, decode);
  EachText(s.ActivityOutput, o::kActivityOutput, decode);
  return s;
}

std::array<uint8_t, kSearchDataSize> SearchData::Encode() const {
  std::array<uint8_t, kSearchDataSize> bytes{};
  uint8_t* p = bytes.data();
  auto encode = [p](const auto& text, size_t at) { text.Encode(p + at); };
  BaudBbsName.Encode(p + o::kBaudBbsName);
  BaudSysopName.Encode(p + o::kBaudSysopName);
  EachText(BaudSearch, o::kBaudSearch, encode);
  EachText(BaudOutput, o::kBaudOutput, encode);
  EachText(ProtocolSearch, o::kProtocolSearch, encode);
  EachText(ProtocolOutput, o::kProtocolOutput, encode);
  EachText(ActivitySearch, o::kActivitySearch, encode);
  EachText(ActivityOutput, o::kActivityOutput, encode);
  return bytes;
}

}  // namespace vornix
