#include "generator/files/build_file_bulletins.h"

#include <functional>
#include <utility>
#include <vector>

#include "common/bbs_records.h"
#include "generator/files/area_names.h"
#include "generator/files/database_scan.h"
#include "generator/files/file_database.h"
#include "generator/files/file_listing.h"
#include "generator/files/free_memory.h"
#include "generator/files/listing_order.h"
#include "generator/files/progress_bar.h"
#include "generator/files/top_files_bulletin.h"
#include "generator/files/top_files_table.h"
#include "platform/bulletin_writer.h"
#include "platform/file.h"
#include "platform/line_sink.h"

namespace vornix::files {

namespace {

// Hides the text cursor while the bars are drawn and brings back the shape it
// had, also when a run-time I/O error ends the module.
class HiddenCursor {
 public:
  explicit HiddenCursor(Screen& screen) : screen_(screen), saved_(screen.cursorVisible()) {
    screen_.SetCursorVisible(false);
  }
  ~HiddenCursor() { screen_.SetCursorVisible(saved_); }
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;

 private:
  Screen& screen_;
  bool saved_;
};

// The listed files in listing order, from what the scan kept or else read
// again from the database.
std::vector<ListedFileEntry> ListedEntries(FileDatabase& database,
                                           const std::vector<ListingEntry>& listing,
                                           const ListedFiles& kept, AreaNames& areaNames) {
  std::vector<ListedFileEntry> out(listing.size());
  const std::vector<const uint8_t*> where = kept.Locate(listing);
  if (where.size() == listing.size()) {
    for (size_t i = 0; i < where.size(); ++i) out[i].File = ListedFiles::Decode(where[i]);
  } else {
    std::vector<uint32_t> numbers(listing.size());
    std::vector<FileRecord> records(listing.size());
    for (size_t i = 0; i < listing.size(); ++i) numbers[i] = listing[i].Record;
    database.ReadRecords(numbers, records);
    for (size_t i = 0; i < listing.size(); ++i) out[i].File = records[i];
  }
  for (size_t i = 0; i < listing.size(); ++i) {
    out[i].Record = listing[i].Record;
    out[i].AreaName = areaNames.Name(out[i].File.AreaNumber);
  }
  return out;
}

}  // namespace

FilesResult BuildFileBulletins(const RunContext& run, const FilesJob& job, Screen& screen) {
  FilesResult result;
  ProgressBar reading(screen, "Reading", 1);
  // Both BBS files are opened read-only: the module never writes them.
  FileDatabase database(run.Host.Open(job.FileDatabase, Access::kRead));
  HiddenCursor hidden(screen);
  TopFileTable top;
  ClearTopFiles(top);
  if (job.FileLister) {
    FreeMemoryGuard memoryShort(run.Host);
    // The scan keeps what the listing shows of each file, so that the
    // database is read once (unless the listing is too large to keep).
    ListedFiles kept;
    std::vector<ListingEntry> listing =
        ScanForListing(database, job.Areas, reading, screen, std::ref(memoryShort),
                       job.TopFiles ? &top : nullptr, &kept, run.Host.Threads());
    ProgressBar writing(screen, "Writing", 2);
    SortListing(listing, run.Host.Threads());
    AreaNames areaNames(run.Host, job.BbsDir + area_record::kFileName);
    const std::string today = DateText(run.Today());
    WriteBulletin(run.Host, job.FileListPath, [&](LineSink& out) {
      result.Listing = WriteFileListing(
          out, database, listing, ListingTitle{job.BbsName, job.SysopName, today},
          [&](int area) { return areaNames.Name(area); }, writing, ReadBackBatchFor(listing.size()),
          &kept, run.Host.Threads());
    });
    if (job.KeepListed) result.Listed = ListedEntries(database, listing, kept, areaNames);
  }
  if (job.TopFiles && !job.FileLister)
    ScanForTopFiles(database, job.Areas, reading, top, run.Host.Threads());
  if (job.TopFiles) {
    std::vector<FileRecord> listed;
    WriteBulletin(run.Host, job.TopFilesPath, [&](LineSink& out) {
      WriteTopFilesBulletin(out, job.BbsName, top, [&](uint32_t record) {
        listed.push_back(database.ReadRecord(record));
        return listed.back();
      });
    });
    result.TopFiles = std::move(listed);
  }
  return result;
}

}  // namespace vornix::files
