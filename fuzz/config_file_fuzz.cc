// A whole configuration file of arbitrary bytes as the generator reads it:
// the main record at start-up, then the activity module with the file's own
// node selection and flags over a small sample BBS: the search tables, the
// statistics records (short ones, garbage counters and stamps) and the
// bulletins made from them. The module writes nothing but whole records of
// the nodes it scans: the file keeps its first 3697 bytes, and its size but
// for a last record cut short, which is written back whole.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/config_record.h"
#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "generator/activity/process_activity_logs.h"
#include "platform/config_file.h"
#include "platform/io_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  static const bool made = [&] {
    fuzz::MakeSmallSample(dir / "bbs/");
    return true;
  }();
  (void)made;
  const std::string input(reinterpret_cast<const char*>(data), size);
  dir.Write("VORNIXNT.CFG", input);

  std::optional<ConfigFile> file;
  ConfigRecord config;
  try {
    file.emplace(ConfigFile::Open(dir / "VORNIXNT.CFG", Access::kReadWrite, ConfigLock::kNone));
    config = file->ReadMainRecord();
  } catch (const IoError&) {
    if (size >= kConfigRecordSize) std::abort();
    return 0;
  }
  for (const auto& name : config.ExcludeNames) (void)name.str();

  Screen screen;
  try {
    activity::ActivityJob job;
    job.Search = file->ReadSearchData();
    // Trimming is left off so that the sample's logs stay as they are.
    job.LogDir = dir / "bbs/";
    job.BulletinStem = dir / "bbs/bulletins/VRNIX";
    job.WhoYestPath = dir / "bbs/bulletins/WHOYEST.BBS";
    job.Scan = IsSet(config.ScanActivityLog);
    job.Combined = IsSet(config.CombinedLog);
    job.WhoCalled = IsSet(config.WhoCalledYesterday);
    job.Nodes = config.NodesToProcess;
    activity::ProcessActivityLogs(fuzz::FuzzRun(), *file, job, nullptr, screen);
  } catch (const IoError& error) {
    // Only a file too short for the search tables is an error here.
    if (size >= kConfigHeadSize || error.code() != dos_error::kDiskRead) std::abort();
  }
  file->Close();
  // A last record cut short is written back whole.
  const size_t whole = size <= kConfigHeadSize
                           ? size
                           : kConfigHeadSize + (size - kConfigHeadSize + kNodeStatsSize - 1) /
                                                   kNodeStatsSize * kNodeStatsSize;
  std::string after;
  if (!dir.Read("VORNIXNT.CFG", after)) std::abort();
  if (after.size() != input.size() && after.size() != whole) std::abort();
  if (after.compare(0, kConfigHeadSize, input, 0, kConfigHeadSize) != 0) std::abort();
  return 0;
}
