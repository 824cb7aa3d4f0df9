// The one sequential pass over allfiles.dat. Each pass of the walk reads
// records until one is a file entry (RecordTag 0) or the file ends, steps the
// "Reading" bar, and keeps the entry when its area is selected. Record 0 is
// never considered; the last record of the file is considered like any other.
//
// On more than one thread the records are scanned in ranges of whole read
// blocks on a WorkPool, and the ranges' results put together in file order:
// the passes, the memory test's questions, the bar's steps, the listing, the
// top files and the kept files are those of one thread, and a read failure
// is the first in file order, reported where one thread would meet it.
#pragma once

#include <vector>

#include "generator/files/file_database.h"
#include "generator/files/file_record.h"
#include "generator/files/free_memory.h"
#include "generator/files/listed_files.h"
#include "generator/files/listing_order.h"
#include "generator/files/progress_bar.h"
#include "generator/files/top_files_table.h"
#include "platform/screen.h"

namespace vornix::files {

// The listing scan: every selected file as a ListingEntry (in file order, not
// sorted yet), offered to top when it is given. memoryShort is asked before
// each pass; when it says yes, the walk count reached is written at the
// screen's cursor and the scan ends with what it has. When kept is given,
// each listed file's record is kept there too.
// A database without any record is a disk read error.
std::vector<ListingEntry> ScanForListing(FileDatabase& database, const AreaSelection& areas,
                                         ProgressBar& reading, Screen& screen,
                                         const MemoryShortTest& memoryShort, TopFileTable* top,
                                         ListedFiles* kept = nullptr, unsigned threads = 1);

// The same walk for the top files alone: no list and no memory test.
void ScanForTopFiles(FileDatabase& database, const AreaSelection& areas, ProgressBar& reading,
                     TopFileTable& top, unsigned threads = 1);

}  // namespace vornix::files
