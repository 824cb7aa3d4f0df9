#include "generator/files/build_file_bulletins.h"

#include <functional>
#include <vector>

#include "common/bbs_records.h"
#include "generator/files/area_names.h"
#include "generator/files/database_scan.h"
#include "generator/files/file_database.h"
#include "generator/files/file_listing.h"
#include "generator/files/free_memory.h"
#include "generator/files/line_sink.h"
#include "generator/files/listing_order.h"
#include "generator/files/progress_bar.h"
#include "generator/files/top_files_table.h"
#include "generator/files/top_files_writer.h"
#include "platform/file.h"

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

void WriteListingFile(const RunContext& run, const std::string& path, const std::string& bbsDir,
                      files::FileDatabase& database,
                      const std::vector<files::ListingEntry>& listing, const std::string& bbsName,
                      const std::string& sysopName, files::ProgressBar& writing) {
  std::string areaFile = bbsDir + area_record::kFileName;
  const std::string today = DateText(run.today());
  TextWriter out(run.env.Create(path));
  files::TextWriterSink sink(out);
  files::WriteFileListing(
      sink, database, listing, files::ListingTitle{bbsName, sysopName, today},
      [&](int area) { return files::LookUpAreaName(run.env, areaFile, area); }, writing,
      files::ReadBackBatchFor(listing.size()));
  out.Close();
}

void WriteTopFilesFile(Env& env, const std::string& path, const std::string& bbsName,
                       const files::TopFileTable& top, files::FileDatabase& database) {
  TextWriter out(env.Create(path));
  files::TextWriterSink sink(out);
  files::WriteTopFilesBulletin(sink, bbsName, top,
                               [&](uint32_t record) { return database.ReadRecord(record); });
  out.Close();
}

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
    WriteListingFile(run, job.FileListPath, job.BbsDir, database, listing, job.BbsName,
                     job.SysopName, writing);
  }
  if (job.TopFiles && !job.FileLister) files::ScanForTopFiles(database, job.Areas, reading, top);
  if (job.TopFiles) WriteTopFilesFile(run.env, job.TopFilesPath, job.BbsName, top, database);
}

}  // namespace vornix
