#include "generator/files/build_file_bulletins.h"

#include <functional>
#include <vector>

#include "common/bbs_records.h"
#include "generator/files/area_names.h"
#include "generator/files/database_scan.h"
#include "generator/files/file_database.h"
#include "generator/files/file_listing.h"
#include "generator/files/free_memory.h"
#include "generator/files/listing_order.h"
#include "generator/files/progress_bar.h"
#include "generator/files/top_files_table.h"
#include "generator/files/top_files_writer.h"
#include "platform/bulletin_writer.h"
#include "platform/file.h"
#include "platform/line_sink.h"

namespace vornix {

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

}  // namespace

void BuildFileBulletins(const RunContext& run, const FilesJob& job, Screen& screen) {
  files::ProgressBar reading(screen, "Reading", 1);
  // Both BBS files are opened read-only: the module never writes them.
  files::FileDatabase database(run.env.Open(job.FileDatabase, Access::kRead));
  HiddenCursor hidden(screen);
  files::TopFileTable top;
  files::ClearTopFiles(top);
  if (job.FileLister) {
    files::FreeMemoryGuard memoryShort(run.env);
    std::vector<files::ListingEntry> listing = files::ScanForListing(
        database, job.Areas, reading, screen, std::ref(memoryShort), job.TopFiles ? &top : nullptr);
    files::ProgressBar writing(screen, "Writing", 2);
    files::SortListing(listing);
    const std::string areaFile = job.BbsDir + area_record::kFileName;
    const std::string today = DateText(run.today());
    WriteBulletin(run.env, job.FileListPath, [&](LineSink& out) {
      files::WriteFileListing(
          out, database, listing, files::ListingTitle{job.BbsName, job.SysopName, today},
          [&](int area) { return files::LookUpAreaName(run.env, areaFile, area); }, writing,
          files::ReadBackBatchFor(listing.size()));
    });
  }
  if (job.TopFiles && !job.FileLister) files::ScanForTopFiles(database, job.Areas, reading, top);
  if (job.TopFiles) {
    WriteBulletin(run.env, job.TopFilesPath, [&](LineSink& out) {
      files::WriteTopFilesBulletin(out, job.BbsName, top,
                                   [&](uint32_t record) { return database.ReadRecord(record); });
    });
  }
}

}  // namespace vornix
