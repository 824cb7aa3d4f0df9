#include "generator/files/file_listing.h"

#include <algorithm>

namespace vornix::files {

ListingSummary WriteFileListing(LineSink& sink, FileDatabase& database,
                                const std::vector<ListingEntry>& listing, const ListingTitle& title,
                                const ListingBulletin::AreaNameLookup& areaName,
                                ProgressBar& writing, size_t batch, const ListedFiles* kept) {
  ListingBulletin writer(sink, areaName);
  writer.Header(title.BbsName, title.SysopName, title.Today);
  int64_t written = 0;
  // The files the scan kept, when it kept them all: each one's place found
  // in one walk, then taken in listing order, a few files ahead of use so
  // that memory is fetched while the lines are formatted.
  const std::vector<const uint8_t*> where =
      kept ? kept->Locate(listing) : std::vector<const uint8_t*>();
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < where.size(); ++i) {
    if (i + kAhead < where.size()) {
      __builtin_prefetch(where[i + kAhead]);
      __builtin_prefetch(where[i + kAhead] + 64);
    }
    ++written;
    writing.StepTo(written, int64_t(listing.size()));
    writer.AddFile(ListedFiles::Decode(where[i]));
  }
  // Else the records read back from the database, a batch at a time in file
  // order.
  batch = std::max<size_t>(batch, 1);
  std::vector<uint32_t> numbers;
  std::vector<FileRecord> records;
  for (size_t start = size_t(written); start < listing.size(); start += batch) {
    size_t count = std::min(batch, listing.size() - start);
    numbers.resize(count);
    records.resize(count);
    for (size_t i = 0; i < count; ++i) numbers[i] = listing[start + i].Record;
    database.ReadRecords(numbers, records);
    for (const FileRecord& record : records) {
      ++written;
      writing.StepTo(written, int64_t(listing.size()));
      writer.AddFile(record);
    }
  }
  writer.Finish(title.BbsName);
  const ListingBulletin::Totals& grand = writer.grandTotals();
  return ListingSummary{grand.Files, grand.Bytes, grand.Downloads, writer.areasListed()};
}

}  // namespace vornix::files
