#include "generator/files/file_listing.h"

#include <algorithm>

namespace vornix::files {

ListingSummary WriteFileListing(LineSink& sink, FileDatabase& database,
                                const std::vector<ListingEntry>& listing, const ListingTitle& title,
                                const ListingBulletin::AreaNameLookup& areaName,
                                ProgressBar& writing, size_t batch, const ListedFiles* kept) {
  ListingBulletin writer(sink, areaName);
  writer.Header(title.BbsName, title.SysopName, title.Today);
  // The records the scan kept when it could keep them all, else the records
  // read back from the database; either way a batch at a time, in file order
  // (from memory the batch need not be large, so it adds little to the kept
  // records' memory).
  const bool fromKept = kept && kept->Complete();
  batch = std::max<size_t>(fromKept ? std::min(batch, kReadBackBatch) : batch, 1);
  std::vector<uint32_t> numbers;
  std::vector<FileRecord> records;
  int64_t written = 0;
  for (size_t start = 0; start < listing.size(); start += batch) {
    size_t count = std::min(batch, listing.size() - start);
    numbers.resize(count);
    records.resize(count);
    for (size_t i = 0; i < count; ++i) numbers[i] = listing[start + i].Record;
    if (fromKept)
      kept->GetRecords(numbers, records);
    else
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
