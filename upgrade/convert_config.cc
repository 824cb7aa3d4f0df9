#include "upgrade/convert_config.h"

#include "common/bytes.h"
#include "upgrade/old_config_record.h"

namespace vornix {

namespace {

// The old text at p, as a fresh field: its length and characters, zeros behind.
template <size_t N>
Text<N> CopyText(const uint8_t* p) {
  Text<N> old;
  old.Decode(p);
  Text<N> fresh;
  fresh.Set(old.view());
  return fresh;
}

}  // namespace

ConfigRecord ConvertOldConfig(std::span<const uint8_t> old) {
  const uint8_t* p = old.data();
  ConfigRecord r;
  r.Version = kConfigVersion;
  r.FileLister = p[old_config::kRunFlags + 0];
  r.TopFiles = p[old_config::kRunFlags + 1];
  r.TopUpDn = p[old_config::kRunFlags + 2];
  r.TopCallers = p[old_config::kRunFlags + 3];
  r.ScanActivityLog = p[old_config::kRunFlags + 4];
  r.CombinedLog = p[old_config::kRunFlags + 5];
  r.WhoCalledYesterday = p[old_config::kRunFlags + 6];
  r.DirectVideo = p[old_config::kRunFlags + 7];
  // RunBarChart, BirthdayToday, BackupLogs, Reserved1 and DaysToTrim stay 0:
  // the old layout has none of them, so they start switched off.
  r.Reserved2 = GetI32(p + old_config::kReserved2);
  r.Reserved3 = 1;
  for (size_t i = 0; i < r.ExcludeNames.size(); ++i) {
    r.ExcludeNames[i] = CopyText<25>(p + old_config::kExcludeNames + 26 * i);
  }
  for (size_t n = 0; n < r.NodesToProcess.size(); ++n) {
    r.NodesToProcess[n] = p[old_config::kNodesToProcess + n];
  }
  for (size_t a = 0; a < r.AreasToProcess.size(); ++a) {
    r.AreasToProcess[a] = p[old_config::kAreasToProcess + a];
  }
  r.BulletinPrefix = CopyText<5>(p + old_config::kBulletinPrefix);
  r.FileListPath = CopyText<67>(p + old_config::kFileListPath);
  r.TopUpDnPath = CopyText<67>(p + old_config::kTopUpDnPath);
  r.TopCallsPath = CopyText<67>(p + old_config::kTopCallsPath);
  r.NodeBulletinDir = CopyText<67>(p + old_config::kNodeBulletinDir);
  r.WhoYestPath = CopyText<67>(p + old_config::kWhoYestPath);
  r.TopFilesPath = CopyText<67>(p + old_config::kTopFilesPath);
  // BarChartPath and BirthdayPath are new: empty.
  r.BbsDir = CopyText<67>(p + old_config::kBbsDir);
  r.ReservedPaths[0] = CopyText<67>(p + old_config::kReservedPath);
  return r;
}

NewConfig ConvertOldFile(const OldConfig& old) {
  return {{ConvertOldConfig(old.record), SearchData::Decode(old.searchData)}, old.nodes};
}

}  // namespace vornix
