// A makewild.dat of arbitrary bytes through a whole generator run: the setup
// record's fields become the user and file database names, the BBS and sysop
// names of the bulletins and the size of each user record's tail. The run
// works in the scratch directory with the user and file-area modules on (the
// activity module would change the sample's logs); the seed corpus's
// makewild.dat names its data directories relative to it.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/bbs_records.h"
#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "generator/bbs_setup.h"
#include "generator/run_generator.h"
#include "platform/io_error.h"
#include "platform/plain_console.h"
#include "tools/sample/sample_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  static std::FILE* devNull = [&] {
    fuzz::MakeSmallSample(dir.path() + "/");
    ConfigRecord config = sample::SampleConfigRecord(dir.path() + "/", 3, 4);
    config.ScanActivityLog = config.CombinedLog = config.WhoCalledYesterday = 0;
    config.BackupLogs = config.DaysToTrim = 0;
    auto record = config.Encode();
    std::string file(record.begin(), record.end());
    auto search = sample::SampleSearchData().Encode();
    file.append(search.begin(), search.end());
    dir.Write("VORNIXNT.CFG", file);
    if (chdir(dir.path().c_str()) != 0) std::abort();
    return std::fopen("/dev/null", "w");
  }();

  std::vector<uint8_t> record(data, data + size);
  record.resize(std::max(size, bbs_setup::kRecordSize));
  BbsSetup decoded = DecodeBbsSetup(record);
  if (decoded.SysopFirstName.size() > 15 || decoded.BbsName.size() > 30 ||
      decoded.FileDataDir.size() > 67 || decoded.UserDataDir.size() > 67)
    std::abort();

  dir.Write("makewild.dat", data, size);
  Screen screen;
  PlainConsole console(devNull);
  try {
    BbsSetup read = ReadBbsSetup(fuzz::FuzzRun().Host, dir.path() + "/");
    if (size < bbs_setup::kRecordSize || read.BbsName != decoded.BbsName) std::abort();
    if (RunGenerator({}, "vornix", fuzz::FuzzRun().Host, screen, console) != kExitDone)
      std::abort();
  } catch (const IoError&) {
    // A short setup file, or data directories that hold no databases.
  }
  return 0;
}
