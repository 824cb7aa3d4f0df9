/*
 * Converts the main configuration record between its fixed byte layout and a struct. Both
 * directions take each position from the config_offset constants, so struct padding has no
 * influence, and their two lists of fields must stay in step: a field handled only by Decode would
 * be written back as zero. Values pass through as stored, without validation, so decoding and then
 * encoding an unchanged record reproduces the bytes its fields cover.
 */
#include "common/config_record.h"

#include <cassert>

#include "common/bytes.h"

namespace vornix {

namespace o = config_offset;

ConfigRecord ConfigRecord::Decode(std::span<const uint8_t> bytes) {
  // Callers must guarantee the length: the assert is compiled out under NDEBUG, and the reads
  // below do no bounds checks of their own.
  assert(bytes.size() >= kConfigRecordSize);
  const uint8_t* p = bytes.data();
  ConfigRecord r;
  r.Version = GetU16(p + o::kVersion);
  r.FileLister = p[o::kFileLister];
  r.TopFiles = p[o::kTopFiles];
  r.TopUpDn = p[o::kTopUpDn];
  r.TopCallers = p[o::kTopCallers];
  r.ScanActivityLog = p[o::kScanActivityLog];
  r.CombinedLog = p[o::kCombinedLog];
  r.WhoCalledYesterday = p[o::kWhoCalledYesterday];
  r.DirectVideo = p[o::kDirectVideo];
  r.RunBarChart = p[o::kRunBarChart];
  r.BirthdayToday = p[o::kBirthdayToday];
  r.BackupLogs = p[o::kBackupLogs];
  // Reserved bytes are carried along so that Encode can write back what was read instead of zeros.
  std::memcpy(r.Reserved1.data(), p + o::kReserved1, r.Reserved1.size());
  r.DaysToTrim = p[o::kDaysToTrim];
  r.Reserved2 = GetI32(p + o::kReserved2);
  r.Reserved3 = GetU16(p + o::kReserved3);
  // A slot is the capacity plus its length byte, so names are 26 bytes apart: index 2 starts 52
  // bytes after kExcludeNames.
  for (size_t i = 0; i < r.ExcludeNames.size(); ++i)
    r.ExcludeNames[i].Decode(p + o::kExcludeNames + i * Text<25>::kSize);
  std::memcpy(r.NodesToProcess.data(), p + o::kNodesToProcess, r.NodesToProcess.size());
  std::memcpy(r.AreasToProcess.data(), p + o::kAreasToProcess, r.AreasToProcess.size());
  r.BulletinPrefix.Decode(p + o::kBulletinPrefix);
  r.FileListPath.Decode(p + o::kFileListPath);
  r.TopUpDnPath.Decode(p + o::kTopUpDnPath);
  r.TopCallsPath.Decode(p + o::kTopCallsPath);
  r.NodeBulletinDir.Decode(p + o::kNodeBulletinDir);
  r.WhoYestPath.Decode(p + o::kWhoYestPath);
  r.TopFilesPath.Decode(p + o::kTopFilesPath);
  r.BarChartPath.Decode(p + o::kBarChartPath);
  r.BirthdayPath.Decode(p + o::kBirthdayPath);
  r.BbsDir.Decode(p + o::kBbsDir);
  for (size_t i = 0; i < r.ReservedPaths.size(); ++i)
    r.ReservedPaths[i].Decode(p + o::kReservedPaths + i * PathText::kSize);
  return r;
}

std::array<uint8_t, kConfigRecordSize> ConfigRecord::Encode() const {
  // Starts from zeros, so a byte that no field covers has a defined value of 0.
  std::array<uint8_t, kConfigRecordSize> bytes{};
  uint8_t* p = bytes.data();
  PutU16(p + o::kVersion, Version);
  p[o::kFileLister] = FileLister;
  p[o::kTopFiles] = TopFiles;
  p[o::kTopUpDn] = TopUpDn;
  p[o::kTopCallers] = TopCallers;
  p[o::kScanActivityLog] = ScanActivityLog;
  p[o::kCombinedLog] = CombinedLog;
  p[o::kWhoCalledYesterday] = WhoCalledYesterday;
  p[o::kDirectVideo] = DirectVideo;
  p[o::kRunBarChart] = RunBarChart;
  p[o::kBirthdayToday] = BirthdayToday;
  p[o::kBackupLogs] = BackupLogs;
  std::memcpy(p + o::kReserved1, Reserved1.data(), Reserved1.size());
  p[o::kDaysToTrim] = DaysToTrim;
  PutI32(p + o::kReserved2, Reserved2);
  PutU16(p + o::kReserved3, Reserved3);
  // Each name writes its raw length byte and all 25 characters, leftovers behind the text
  // included, so even a length above 25 is preserved.
  for (size_t i = 0; i < ExcludeNames.size(); ++i)
    ExcludeNames[i].Encode(p + o::kExcludeNames + i * Text<25>::kSize);
  std::memcpy(p + o::kNodesToProcess, NodesToProcess.data(), NodesToProcess.size());
  std::memcpy(p + o::kAreasToProcess, AreasToProcess.data(), AreasToProcess.size());
  BulletinPrefix.Encode(p + o::kBulletinPrefix);
  FileListPath.Encode(p + o::kFileListPath);
  TopUpDnPath.Encode(p + o::kTopUpDnPath);
  TopCallsPath.Encode(p + o::kTopCallsPath);
  NodeBulletinDir.Encode(p + o::kNodeBulletinDir);
  WhoYestPath.Encode(p + o::kWhoYestPath);
  TopFilesPath.Encode(p + o::kTopFilesPath);
  BarChartPath.Encode(p + o::kBarChartPath);
  BirthdayPath.Encode(p + o::kBirthdayPath);
  BbsDir.Encode(p + o::kBbsDir);
  for (size_t i = 0; i < ReservedPaths.size(); ++i)
    ReservedPaths[i].Encode(p + o::kReservedPaths + i * PathText::kSize);
  return bytes;
}

}  // namespace vornix
