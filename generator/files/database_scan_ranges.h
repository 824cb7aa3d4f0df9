// The database scan in ranges of records on several threads, put together
// in file order so that it gives what the one sequential walk gives.
#pragma once

#include <vector>

#include "generator/files/file_database.h"
#include "generator/files/free_memory.h"
#include "generator/files/listed_files.h"
#include "generator/files/listing_order.h"
#include "generator/files/progress_bar.h"
#include "generator/files/top_files_table.h"
#include "platform/screen.h"

namespace vornix::files {

// What to collect: a null pointer is left out. memoryShort is asked before
// each pass, in order, once the ranges are scanned; when it says yes, the
// walk count is written at the screen's cursor and what the passes before
// found is the result.
struct RangeScanOutputs {
  const MemoryShortTest* memoryShort = nullptr;
  std::vector<ListingEntry>* listing = nullptr;
  TopFileTable* top = nullptr;
  ListedFiles* kept = nullptr;
};

// REQUIRES: threads > 1; top, when given, cleared.
void ScanInRanges(FileDatabase& database, const AreaSelection& areas, ProgressBar& reading,
                  Screen& screen, const RangeScanOutputs& out, unsigned threads);

}  // namespace vornix::files
