#include "generator/files/database_scan.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "generator/files/database_scan_ranges.h"

namespace vornix::files {

namespace {

// The file name as stored, without copying it.
std::string_view FileNameOf(const uint8_t* record) {
  const uint8_t* p = record + file_record::kFileName;
  size_t length = std::min<size_t>(p[0], 12);
  return std::string_view(reinterpret_cast<const char*>(p + 1), length);
}

// Walks the database; calls keep(record bytes, record number) for each file
// entry of a selected area. A record number is the record's 1-based position
// in the file (the header has number 1), as ReadRecord takes it. stop(walk count) is asked before
// each pass.
template <typename Stop, typename Keep>
void Walk(FileDatabase& database, const AreaSelection& areas, ProgressBar& reading, Stop stop,
          Keep keep) {
  int64_t total = database.RecordCount();
  database.Rewind();
  database.NextRecord();  // record 0: the header (an empty file fails here)
  int64_t next = 1;       // the record read next
  uint32_t walk = 0;
  while (next < total) {
    if (stop(walk)) break;
    ++walk;
    const uint8_t* record;
    do {
      record = database.NextRecord();
      ++next;
    } while (GetI32(record + file_record::kRecordTag) != 0 && next < total);
    reading.StepTo(int64_t(walk), total);
    // The last record may be a non-file record that ended the search.
    if (GetI32(record + file_record::kRecordTag) != 0) continue;
    if (!IsSelectedArea(areas, GetU16(record + file_record::kAreaNumber))) continue;
    keep(record, uint32_t(next));
  }
}

}  // namespace

std::vector<ListingEntry> ScanForListing(FileDatabase& database, const AreaSelection& areas,
                                         ProgressBar& reading, Screen& screen,
                                         const MemoryShortTest& memoryShort, TopFileTable* top,
                                         ListedFiles* kept, unsigned threads) {
  std::vector<ListingEntry> listing;
  if (top) ClearTopFiles(*top);
  if (threads > 1) {
    ScanInRanges(database, areas, reading, screen, {&memoryShort, &listing, top, kept}, threads);
    return listing;
  }
  auto stop = [&](uint32_t walk) {
    if (!memoryShort || !memoryShort()) return false;
    screen.Write(std::to_string(walk));
    return true;
  };
  Walk(database, areas, reading, stop, [&](const uint8_t* record, uint32_t number) {
    int area = GetU16(record + file_record::kAreaNumber);
    listing.push_back(MakeListingEntry(area, FileNameOf(record), number));
    if (kept) kept->Keep(record, number);
    if (top) OfferTopFile(*top, GetU16(record + file_record::kFileDownloads), number);
  });
  return listing;
}

void ScanForTopFiles(FileDatabase& database, const AreaSelection& areas, ProgressBar& reading,
                     TopFileTable& top, unsigned threads) {
  ClearTopFiles(top);
  if (threads > 1) {
    Screen unused;
    ScanInRanges(database, areas, reading, unused, {nullptr, nullptr, &top, nullptr}, threads);
    return;
  }
  auto never = [](uint32_t) { return false; };
  Walk(database, areas, reading, never, [&](const uint8_t* record, uint32_t number) {
    OfferTopFile(top, GetU16(record + file_record::kFileDownloads), number);
  });
}

}  // namespace vornix::files
