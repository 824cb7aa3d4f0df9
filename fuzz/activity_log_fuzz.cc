// An activity log of arbitrary bytes through one node's whole turn: the scan
// of its calls, the statistics record, the trimming with backup, the
// statistics and who-called bulletins. The backup must hold the log exactly as
// it was, the configuration's head must stay as it was, and trimming the
// trimmed log again must change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/config_record.h"
#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "generator/activity/bulletins/who_called_bulletin.h"
#include "generator/activity/scan/node_log.h"
#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/io_error.h"
#include "tools/sample/sample_config.h"

namespace {

// The host's files, for the trims that need no faults.
vornix::HostEnv host;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  static const std::string config = [&] {
    return sample::SampleConfigFile(dir.path() + "/", 1, 1);
  }();
  static const activity::LogSearch search(sample::SampleSearchData());
  const std::string input(reinterpret_cast<const char*>(data), size);

  dir.Write("VORNIXNT.CFG", config);
  dir.Write("ACTIVITY.001", input);
  dir.Remove("ACTIVVRX.001");
  activity::CallerList callers;
  Screen screen;
  try {
    ConfigFile file = ConfigFile::Open(dir / "VORNIXNT.CFG", Access::kReadWrite, ConfigLock::kNone);
    activity::ActivityJob job;
    job.Search = search.Tables();
    job.BulletinStem = dir / "VRNIX";
    job.Scan = job.Backup = true;
    job.TrimDays = 7;
    activity::ProcessNodeLog(fuzz::FuzzRun(), file, job, search, 1, dir / "ACTIVITY.001", callers,
                             screen);
    file.Close();
  } catch (const IoError&) {
    std::abort();  // every file here exists and may be written
  }
  std::string bytes;
  Check(dir.Read("ACTIVVRX.001", bytes) && bytes == input);
  for (const char* leftover : {"ACTIVVRN.001", "ACTIVVRO.001", "ACTIVVRJ.001"}) {
    Check(!dir.Exists(leftover));
  }
  Check(dir.Read("VORNIXNT.CFG", bytes) && bytes.size() == config.size() &&
        bytes.compare(0, kConfigHeadSize, config, 0, kConfigHeadSize) == 0);

  std::string trimmed, again;
  Check(dir.Read("ACTIVITY.001", trimmed));
  activity::TrimRequest request;
  request.files = activity::TrimFilesFor(dir / "ACTIVITY.001");
  request.cutoff = activity::CutoffStamp(activity::CutoffDate(fuzz::FuzzRun().Today(), 7));
  activity::TrimOptions quick;
  quick.settle = std::chrono::milliseconds(0);
  Check(activity::TrimActivityLog(host, request, quick).outcome == activity::TrimOutcome::kTrimmed);
  Check(dir.Read("ACTIVITY.001", again) && again == trimmed);
  Check(!dir.Exists("ACTIVVRX.001"));

  StringSink bulletin;
  activity::WriteWhoCalled(callers, bulletin);
  Check(!bulletin.text().empty());
  return 0;
}
