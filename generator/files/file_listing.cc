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
  if (kept && kept->Complete()) {
    for (const ListingEntry& entry : listing) {
      ++written;
      writing.StepTo(written, int64_t(listing.size()));
      writer.AddFile(kept->Get(entry.Record));
    }
  }
  batch = std::max<size_t>(batch, 1);
  std::vector<uint32_t> numbers;
  std::vector<FileRecord> records;
  // Without them, the records are read back from the database in batches.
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
