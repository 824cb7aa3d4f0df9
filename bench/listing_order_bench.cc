// The file listing's order: the scan makes a 16-byte entry per listed file,
// then the entries are sorted once.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "common/bbs_records.h"
#include "common/bytes.h"
#include "generator/files/database_scan.h"
#include "generator/files/listing_order.h"

namespace vornix::bench {
namespace {

// The area number in a file record runs from 1 to 999, so the sample is given the full range.
constexpr int kAreas = 999;

// The entries as the scan makes them, in file order.
std::vector<files::ListingEntry> EntriesInFileOrder(uint64_t count) {
  std::vector<files::ListingEntry> entries;
  entries.reserve(count);
  uint32_t number = 2;  // the header is record 1
  for (const std::string& record : SampleFileRecords(count, kAreas)) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(record.data());
    const uint8_t* name = p + file_record::kFileName;
    // The name field is a length byte followed by its text. The length is capped at 12, the
    // field's capacity, to keep the view inside it.
    std::string_view fileName(reinterpret_cast<const char*>(name + 1),
                              std::min<size_t>(name[0], 12));
    entries.push_back(
        files::MakeListingEntry(GetU16(p + file_record::kAreaNumber), fileName, number++));
  }
  return entries;
}

void BM_MakeListingEntry(benchmark::State& state) {
  const std::vector<std::string> records = SampleFileRecords(10000, kAreas);
  for (auto _ : state) {
    // Starts again on each pass, so every pass makes the same entries, numbered 2 to 10001.
    uint32_t number = 2;
    for (const std::string& record : records) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(record.data());
      const uint8_t* name = p + file_record::kFileName;
      std::string_view fileName(reinterpret_cast<const char*>(name + 1), name[0]);
      benchmark::DoNotOptimize(
          files::MakeListingEntry(GetU16(p + file_record::kAreaNumber), fileName, number++));
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
}
BENCHMARK(BM_MakeListingEntry);

void BM_SortListing(benchmark::State& state) {
  const std::vector<files::ListingEntry> inFileOrder = EntriesInFileOrder(uint64_t(state.range(0)));
  std::vector<files::ListingEntry> entries;
  for (auto _ : state) {
    state.PauseTiming();
    // SortListing works in place, so each round needs a fresh copy in file order; otherwise later
    // rounds would sort a sorted list. The pause keeps the copying out of the time.
    entries = inFileOrder;
    state.ResumeTiming();
    files::SortListing(entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
// Runs with 16384, 65536, 262144 and 1048576 entries; the count passed to SetComplexityN is what
// the N log N fit is made against.
BENCHMARK(BM_SortListing)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
}  // namespace vornix::bench
