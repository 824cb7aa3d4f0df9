// Configuration records from arbitrary bytes: decoding never reads past the
// input, and a decoded record encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/config_record.h"
#include "common/node_stats.h"
#include "common/search_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  if (size >= kConfigRecordSize) {
    // The copy is exactly one record long, so under an address sanitizer a decoder that reads
    // further is caught instead of landing in the rest of the input.
    std::vector<uint8_t> head(data, data + kConfigRecordSize);
    auto back = ConfigRecord::Decode(head).Encode();
    if (std::memcmp(back.data(), head.data(), head.size()) != 0) std::abort();
    ConfigRecord r = ConfigRecord::Decode(head);
    for (const auto& name : r.ExcludeNames) (void)name.str();
    (void)r.BbsDir.str();
  }
  if (size >= kSearchDataSize) {
    std::vector<uint8_t> block(data, data + kSearchDataSize);
    auto back = SearchData::Decode(block).Encode();
    if (std::memcmp(back.data(), block.data(), block.size()) != 0) std::abort();
  }
  // There is no size test here: the statistics decoder has to cope with an input of any length,
  // even an empty one.
  NodeStats stats = NodeStats::Decode(std::span<const uint8_t>(data, size));
  // Copied before the averages are finished, so the merge combines finished statistics with the
  // values as decoded.
  NodeStats target = stats;
  FinishDayAverages(stats);
  MergeNodeStats(stats, target);
  return 0;
}
