// Writes the file listing from the sorted ListingEntries: each file's record
// is taken from the records the scan kept or, when it could not keep them
// all, read again from the database, a batch of entries at a time in file
// order, so memory stays at 16 bytes per file plus one batch.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "generator/files/file_database.h"
#include "generator/files/listed_files.h"
#include "generator/files/listing_bulletin.h"
#include "generator/files/listing_order.h"
#include "generator/files/progress_bar.h"
#include "platform/line_sink.h"

namespace vornix::files {

// Entries whose records are read again together (about 24 MB of records).
inline constexpr size_t kReadBackBatch = 256 * 1024;

// The batch for a listing: a quarter of it, so the database is read back in
// at most four passes however large it grows, but at least kReadBackBatch
// and at most four times that (about 96 MB of records).
inline size_t ReadBackBatchFor(size_t entries) {
  return std::clamp((entries + 3) / 4, kReadBackBatch, 4 * kReadBackBatch);
}

struct ListingTitle {
  std::string_view BbsName;
  std::string_view SysopName;
  std::string_view Today;  // MM/DD/YYYY
};

// What the listing's grand totals show, and the areas that listed files.
struct ListingSummary {
  int64_t Files = 0;
  int64_t Bytes = 0;
  int64_t Downloads = 0;
  int Areas = 0;
};

// Files of one piece of the listing formatted on a thread: at least this
// many, in whole areas.
inline constexpr size_t kListingPieceFiles = 4096;

// REQUIRES: listing sorted by SortListing; kept, when given, filled by the
// scan that made the listing. With threads > 1 and every file kept, the
// lines are formatted on that many threads in pieces of whole areas (at
// least pieceFiles files each) and written in order, the same bytes; writing
// then steps once per round of pieces, else once per file.
ListingSummary WriteFileListing(LineSink& sink, FileDatabase& database,
                                const std::vector<ListingEntry>& listing, const ListingTitle& title,
                                const ListingBulletin::AreaNameLookup& areaName,
                                ProgressBar& writing, size_t batch = kReadBackBatch,
                                const ListedFiles* kept = nullptr, unsigned threads = 1,
                                size_t pieceFiles = kListingPieceFiles);

}  // namespace vornix::files
