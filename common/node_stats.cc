#include "common/node_stats.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"

namespace vornix {

namespace {

// The 55 fields in file order, for coding.
template <typename Record, typename Op>
void EachField(Record& r, Op op) {
  op(r.SinceStamp);
  op(r.LastStamp);
  for (auto& v : r.BaudCalls) op(v);
  for (auto& v : r.BaudCps) op(v);
  for (auto& v : r.BaudCpsCount) op(v);
  for (auto& v : r.ProtocolUses) op(v);
  for (auto& v : r.ProtocolCps) op(v);
  for (auto& v : r.ProtocolCpsCount) op(v);
  for (auto& v : r.ActivityCount) op(v);
}

template <size_t K>
void MergeAverages(const std::array<int32_t, K>& srcCount, const std::array<int32_t, K>& srcCps,
                   std::array<int32_t, K>& uses, const std::array<int32_t, K>& srcUses,
                   std::array<int32_t, K>& cps, std::array<int32_t, K>& count) {
  for (size_t i = 0; i < K; ++i) {
    uses[i] = int32_t(uint32_t(uses[i]) + uint32_t(srcUses[i]));
    // Each product fits in 64 bits; their sum overflows only when all four
    // values are INT32_MIN (a damaged record), and then the counts add up to
    // 0 and nothing is divided. So the sum wraps instead of overflowing.
    int64_t t =
        int64_t(uint64_t(int64_t(srcCps[i]) * srcCount[i]) + uint64_t(int64_t(cps[i]) * count[i]));
    count[i] = int32_t(uint32_t(count[i]) + uint32_t(srcCount[i]));
    if (count[i] != 0) cps[i] = int32_t(t / count[i]);
  }
}

}  // namespace

NodeStats NodeStats::Decode(std::span<const uint8_t> bytes) {
  // Bytes missing at the end read as 0.
  std::array<uint8_t, kNodeStatsSize> full{};
  std::memcpy(full.data(), bytes.data(), std::min(bytes.size(), full.size()));
  NodeStats r;
  size_t at = 0;
  EachField(r, [&](int32_t& v) {
    v = GetI32(full.data() + at);
    at += 4;
  });
  return r;
}

std::array<uint8_t, kNodeStatsSize> NodeStats::Encode() const {
  std::array<uint8_t, kNodeStatsSize> bytes{};
  size_t at = 0;
  EachField(*this, [&](const int32_t& v) {
    PutI32(bytes.data() + at, v);
    at += 4;
  });
  return bytes;
}

void ClearNodeStats(NodeStats& record) {
  record = NodeStats{};
}

void FinishDayAverages(NodeStats& record) {
  for (int i = 0; i < kBaudEntries; ++i) {
    if (record.BaudCpsCount[i] > 0) record.BaudCps[i] /= record.BaudCpsCount[i];
  }
  for (int i = 0; i < kProtocolEntries; ++i) {
    if (record.ProtocolCpsCount[i] > 0) record.ProtocolCps[i] /= record.ProtocolCpsCount[i];
  }
}

void MergeNodeStats(const NodeStats& source, NodeStats& target) {
  // Stamps in time order, which is their unsigned order (stamp.h).
  if (StampBefore(target.LastStamp, source.LastStamp) || target.LastStamp == 0)
    target.LastStamp = source.LastStamp;
  if ((source.SinceStamp != 0 && StampBefore(source.SinceStamp, target.SinceStamp)) ||
      target.SinceStamp == 0)
    target.SinceStamp = source.SinceStamp;
  for (int i = 0; i < kActivityEntries; ++i)
    target.ActivityCount[i] =
        int32_t(uint32_t(target.ActivityCount[i]) + uint32_t(source.ActivityCount[i]));
  MergeAverages(source.BaudCpsCount, source.BaudCps, target.BaudCalls, source.BaudCalls,
                target.BaudCps, target.BaudCpsCount);
  MergeAverages(source.ProtocolCpsCount, source.ProtocolCps, target.ProtocolUses,
                source.ProtocolUses, target.ProtocolCps, target.ProtocolCpsCount);
}

}  // namespace vornix
