// A FileArea.dat of arbitrary bytes: the area name look-up for areas inside,
// at and beyond its records, and the file listing of the sample's files,
// which looks up every area block's name. A file without a whole record is a
// clean disk read error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/bbs_records.h"
#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "generator/files/area_names.h"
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

  dir.Write("bbs/FileArea.dat", data, size);
  const bool whole = size >= area_record::kRecordSize;
  Screen screen;
  try {
    for (int area : {1, 2, 4, 999, 0, 65535}) {
      std::string name =
          files::LookUpAreaName(fuzz::FuzzRun().Host, dir / "bbs/FileArea.dat", area);
      if (name.size() > 30) std::abort();
    }
    files::FilesJob job;
    job.BbsDir = dir / "bbs/";
    job.FileDatabase = dir / "bbs/allfiles.dat";
    job.FileListPath = dir / "bbs/bulletins/FILES.LST";
    job.TopFilesPath = dir / "bbs/bulletins/TOP15.BBS";
    job.TopFiles = false;
    job.FileLister = true;
    job.Areas = areas;
    job.BbsName = "Fuzz BBS";
    job.SysopName = "Ann Smith";
    files::BuildFileBulletins(fuzz::FuzzRun(), job, screen);
    if (!whole) std::abort();
  } catch (const IoError& error) {
    if (whole || error.code() != dos_error::kDiskRead) std::abort();
  }
  return 0;
}
