// An allusers.dat of arbitrary bytes through the user module: the scan with
// the sample's 2 extra dwords per record (as the seed files have them) and all
// three bulletins, then the scan alone with another tail size taken from the
// first byte, so records are also met out of step.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "generator/users/build_user_bulletins.h"
#include "generator/users/user_scan.h"
#include "platform/buffered_reader.h"
#include "platform/file.h"
#include "platform/io_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  static const std::array<std::string, 10> excluded = {"SYSOP", "GUEST"};

  dir.Write("allusers.dat", data, size);
  Screen screen;
  try {
    users::UsersJob job;
    job.ExtraDwords = 2;
    job.UserFile = dir / "allusers.dat";
    job.TopUpDnPath = dir / "TOPUPDN.BBS";
    job.TopCallsPath = dir / "TOPCALLS.BBS";
    job.BirthdayPath = dir / "BIRTHDAY.BBS";
    job.ExcludeNames = excluded;
    job.TopUpDn = job.TopCallers = true;
    users::BuildUserBulletins(fuzz::FuzzRun(), job, screen);

    File users = File::Open(dir / "allusers.dat", Access::kRead);
    BufferedReader reader(users, 4096);
    users::ScanProgress progress(screen);
    const users::ExclusionList exclusions(excluded);
    users::UserScan scan = users::ScanUsers(reader, size > 0 ? data[0] % 8 : 0, 10, exclusions,
                                            fuzz::kFuzzNow, progress);
    if (scan.Birthdays.Count > 17) std::abort();
  } catch (const IoError&) {
    std::abort();  // any bytes make a user file
  }
  return 0;
}
