// An allfiles.dat of arbitrary bytes through the file-area module, with the
// sample's FileArea.dat and every area selected: the listing and the top
// fifteen together, the listing alone, or the top-only scan (by the input's
// size). A file without a whole record is a clean disk read error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/bbs_records.h"
#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "generator/files/build_file_bulletins.h"
#include "platform/io_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  static const bool made = [&] {
    fuzz::MakeSmallSample(dir / "bbs/");
    return true;
  }();
  (void)made;
  static std::array<uint8_t, 999> areas = [] {
    std::array<uint8_t, 999> all;
    all.fill(1);
    return all;
  }();

  dir.Write("bbs/allfiles.dat", data, size);
  const bool lister = size % 3 != 2, top = size % 3 != 1;
  Screen screen;
  try {
    files::FilesJob job;
    job.BbsDir = dir / "bbs/";
    job.FileDatabase = dir / "bbs/allfiles.dat";
    job.FileListPath = dir / "bbs/bulletins/FILES.LST";
    job.TopFilesPath = dir / "bbs/bulletins/TOP15.BBS";
    job.TopFiles = top;
    job.FileLister = lister;
    job.Areas = areas;
    job.BbsName = "Fuzz BBS";
    job.SysopName = "Ann Smith";
    files::BuildFileBulletins(fuzz::FuzzRun(), job, screen);
  } catch (const IoError& error) {
    if (size >= file_record::kRecordSize || error.code() != dos_error::kDiskRead) std::abort();
  }
  return 0;
}
