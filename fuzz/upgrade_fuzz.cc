// An old (version 4.0) configuration file of arbitrary bytes through
// vornixupd's whole run in the scratch directory. A refusal changes no file;
// a conversion keeps the old bytes whole under the backup name and writes the
// converted record, the search data and every whole node record.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "fuzz/sample_bbs.h"
#include "fuzz/scratch_dir.h"
#include "platform/io_error.h"
#include "upgrade/convert_config.h"
#include "upgrade/run_upgrade.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  static const bool entered = [&] { return chdir(dir.path().c_str()) == 0; }();
  Check(entered);
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The conversion alone: a decoded new record encodes back to itself.
  std::vector<uint8_t> old(data, data + size);
  old.resize(std::max(size, kOldConfigRecordSize));
  const auto converted = ConvertOldConfig(old).Encode();
  Check(ConfigRecord::Decode(converted).Encode() == converted);

  dir.Remove("VORNIXNT.OLD");
  dir.Remove("vornixnt.tmp");
  dir.Write("VORNIXNT.CFG", input);
  std::ostringstream out;
  int code;
  try {
    code = RunUpgrade(fuzz::FuzzRun().Host, {}, "vornixupd", out);
  } catch (const IoError&) {
    std::abort();  // nothing in the scratch directory can fail
  }
  std::string now;
  if (code != 0) {
    Check(dir.Read("VORNIXNT.CFG", now) && now == input && !dir.Exists("VORNIXNT.OLD"));
    return 0;
  }
  Check(dir.Read("VORNIXNT.OLD", now) && now == input);
  Check(dir.Read("VORNIXNT.CFG", now) && !dir.Exists("vornixnt.tmp"));
  const size_t oldHead = kOldConfigRecordSize + kSearchDataSize;
  const size_t nodes = size > oldHead ? (size - oldHead) / kNodeStatsSize : 0;
  Check(now.size() == kConfigHeadSize + nodes * kNodeStatsSize);
  Check(now.compare(0, kConfigRecordSize, std::string(converted.begin(), converted.end())) == 0);
  std::string tail = input.size() > kOldConfigRecordSize ? input.substr(kOldConfigRecordSize) : "";
  tail.resize(kSearchDataSize + nodes * kNodeStatsSize, '\0');
  Check(now.compare(kConfigRecordSize, std::string::npos, tail) == 0);
  return 0;
}
