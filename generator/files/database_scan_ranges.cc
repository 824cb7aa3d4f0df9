#include "generator/files/database_scan_ranges.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "platform/work_pool.h"

namespace vornix::files {

namespace {

// A few ranges per thread, so that a thread that finishes early takes more.
constexpr size_t kRangesPerThread = 4;

std::string_view FileNameOf(const uint8_t* record) {
  const uint8_t* p = record + file_record::kFileName;
  size_t length = std::min<size_t>(p[0], 12);
  return std::string_view(reinterpret_cast<const char*>(p + 1), length);
}

// What one range of records gave. A pass belongs to the range of the record
// that ends it: a file entry, or the database's last record.
struct RangeResult {
  uint32_t passes = 0;
  std::vector<ListingEntry> entries;  // the kept files, in file order
  std::vector<uint32_t> entryPass;    // the pass of the range that found each
  std::vector<uint16_t> downloads;    // each one's downloads
  TopFileTable top;                   // the range's own top files
  std::optional<ListedFiles> kept;
  std::exception_ptr failure;  // the read that failed; the passes are those before it
};

// Scans records [from, to) of a database of total records, reading the
// blocks that hold them.
void ScanRange(FileDatabase& database, const AreaSelection& areas, int64_t from, int64_t to,
               int64_t total, RangeResult& out) {
  constexpr auto kBlock = int64_t(FileDatabase::kScanBlockRecords);
  std::vector<uint8_t> block;
  int64_t next = from / kBlock * kBlock;  // the first record of the block read next
  try {
    while (next < to) {
      const size_t bytes = database.ReadScanBlock(next, block);
      const int64_t first = next;
      next += int64_t(bytes / kFileRecordSize);
      for (int64_t i = std::max(first, from); i < std::min(next, to); ++i) {
        const uint8_t* record = block.data() + size_t(i - first) * kFileRecordSize;
        if (GetI32(record + file_record::kRecordTag) != 0) {
          if (i == total - 1) ++out.passes;
          continue;
        }
        ++out.passes;
        const int area = GetU16(record + file_record::kAreaNumber);
        if (!IsSelectedArea(areas, area)) continue;
        const auto number = uint32_t(i + 1);
        const uint16_t downloads = GetU16(record + file_record::kFileDownloads);
        out.entries.push_back(MakeListingEntry(area, FileNameOf(record), number));
        out.entryPass.push_back(out.passes - 1);
        out.downloads.push_back(downloads);
        if (out.kept) out.kept->Keep(record, number);
        OfferTopFile(out.top, downloads, number);
      }
    }
  } catch (...) {
    out.failure = std::current_exception();
  }
}

}  // namespace

void ScanInRanges(FileDatabase& database, const AreaSelection& areas, ProgressBar& reading,
                  Screen& screen, const RangeScanOutputs& out, unsigned threads) {
  const int64_t total = database.RecordCount();
  if (total <= 1) {
    // Only the header, if that: read as one walk reads it (an empty file fails).
    database.Rewind();
    database.NextRecord();
    return;
  }

  // Ranges of whole blocks, so that every block read is one the sequential
  // walk reads too.
  constexpr auto kBlock = int64_t(FileDatabase::kScanBlockRecords);
  const int64_t blocks = (total + kBlock - 1) / kBlock;
  const auto count = size_t(std::min<int64_t>(blocks, int64_t(threads) * kRangesPerThread));
  std::vector<int64_t> starts(count + 1);
  for (size_t r = 0; r <= count; ++r)
    starts[r] = std::min(total, blocks * int64_t(r) / int64_t(count) * kBlock);
  starts[0] = 1;

  std::vector<RangeResult> ranges(count);
  std::atomic<size_t> keptBytes{0};
  for (RangeResult& range : ranges) {
    ClearTopFiles(range.top);
    if (out.kept) range.kept.emplace(out.kept->budget(), keptBytes);
  }
  WorkPool pool(unsigned(std::min<size_t>(threads, count)));
  pool.Run(count, [&](size_t r) {
    ScanRange(database, areas, starts[r], starts[r + 1], total, ranges[r]);
  });

  // The ranges in file order, as one walk would have met them.
  size_t entries = 0;
  for (const RangeResult& range : ranges) entries += range.entries.size();
  if (out.listing) out.listing->reserve(out.listing->size() + entries);
  std::vector<ListedFiles> keptParts;
  uint32_t walk = 0;
  auto memoryShort = [&] {
    if (!out.memoryShort || !*out.memoryShort || !(*out.memoryShort)()) return false;
    screen.Write(std::to_string(walk));
    return true;
  };
  for (RangeResult& range : ranges) {
    // The passes up to the first the memory test stops, and the files found.
    bool stopped = false;
    size_t found = 0;
    for (uint32_t pass = 0; pass < range.passes; ++pass) {
      if (memoryShort()) {
        stopped = true;
        break;
      }
      ++walk;
      reading.StepTo(int64_t(walk), total);
      while (found < range.entries.size() && range.entryPass[found] == pass) ++found;
    }
    if (out.listing)
      out.listing->insert(out.listing->end(), range.entries.begin(),
                          range.entries.begin() + std::ptrdiff_t(found));
    if (out.top && found == range.entries.size()) {
      for (const TopFileSlot& slot : range.top)
        if (slot.Record != 0) OfferTopFile(*out.top, slot.Count, slot.Record);
    } else if (out.top) {
      for (size_t i = 0; i < found; ++i)
        OfferTopFile(*out.top, range.downloads[i], range.entries[i].Record);
    }
    if (out.kept) {
      range.kept->KeepFirst(found);
      keptParts.push_back(std::move(*range.kept));
    }
    // The range's own lists are copied out: free them before the next.
    std::vector<ListingEntry>().swap(range.entries);
    std::vector<uint32_t>().swap(range.entryPass);
    std::vector<uint16_t>().swap(range.downloads);
    if (stopped) break;
    // A failed read: one walk would ask the memory test before the pass
    // that meets it, and then fail.
    if (range.failure) {
      if (memoryShort()) break;
      std::rethrow_exception(range.failure);
    }
  }
  if (out.kept) *out.kept = ListedFiles::Join(keptParts, out.kept->budget());
}

}  // namespace vornix::files
