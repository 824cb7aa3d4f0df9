// The configuration file's main record (2497 bytes at offset 0) and the layout
// constants of the whole file:
//
//   offset 0     2497 bytes  ConfigRecord
//   offset 2497  1200 bytes  SearchData
//   offset 3697  220 bytes   NodeStats of node 1; node n at 3477 + 220 * n
//
// ConfigRecord field offsets (Boolean = 1 byte, 0 false; texts length-prefixed):
//   0 Version (Word)        2 FileLister    3 TopFiles      4 TopUpDn
//   5 TopCallers            6 ScanActivityLog 7 CombinedLog 8 WhoCalledYesterday
//   9 DirectVideo          10 RunBarChart  11 BirthdayToday 12 BackupLogs
//  13 Reserved1 (5 bytes)  18 DaysToTrim (Byte)  19 Reserved2 (LongInt)
//  23 Reserved3 (Word)     25 ExcludeNames (10 x text 25)
// 285 NodesToProcess (255 Booleans; entry n at 284 + n)
// 540 AreasToProcess (999 Booleans; entry a at 539 + a)
// 1539 BulletinPrefix (text 5)  1545 FileListPath  1613 TopUpDnPath
// 1681 TopCallsPath  1749 NodeBulletinDir  1817 WhoYestPath  1885 TopFilesPath
// 1953 BarChartPath  2021 BirthdayPath  2089 BbsDir  (texts of capacity 67)
// 2157 ReservedPaths (5 x text 67)
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/text.h"

namespace vornix {

inline constexpr size_t kConfigRecordSize = 2497;
inline constexpr size_t kSearchDataOffset = 2497;
inline constexpr size_t kSearchDataSize = 1200;
inline constexpr size_t kConfigHeadSize = kConfigRecordSize + kSearchDataSize;  // 3697
inline constexpr size_t kNodeStatsSize = 220;
inline constexpr uint16_t kConfigVersion = 1034;
inline constexpr size_t kOldConfigRecordSize = 2108;
inline constexpr const char* kDefaultConfigName = "VORNIXNT.CFG";

// Byte offset of node n's statistics record (n >= 1), in 32 bits as the
// generator computes it: node 255 starts at 59577.
constexpr int32_t NodeStatsOffset(int node) {
  return 3477 + 220 * int32_t(node);
}

namespace config_offset {
inline constexpr size_t kVersion = 0;
inline constexpr size_t kFileLister = 2;
inline constexpr size_t kTopFiles = 3;
inline constexpr size_t kTopUpDn = 4;
inline constexpr size_t kTopCallers = 5;
inline constexpr size_t kScanActivityLog = 6;
inline constexpr size_t kCombinedLog = 7;
inline constexpr size_t kWhoCalledYesterday = 8;
inline constexpr size_t kDirectVideo = 9;
inline constexpr size_t kRunBarChart = 10;
inline constexpr size_t kBirthdayToday = 11;
inline constexpr size_t kBackupLogs = 12;
inline constexpr size_t kReserved1 = 13;
inline constexpr size_t kDaysToTrim = 18;
inline constexpr size_t kReserved2 = 19;
inline constexpr size_t kReserved3 = 23;
inline constexpr size_t kExcludeNames = 25;
inline constexpr size_t kNodesToProcess = 285;
inline constexpr size_t kAreasToProcess = 540;
inline constexpr size_t kBulletinPrefix = 1539;
inline constexpr size_t kFileListPath = 1545;
inline constexpr size_t kTopUpDnPath = 1613;
inline constexpr size_t kTopCallsPath = 1681;
inline constexpr size_t kNodeBulletinDir = 1749;
inline constexpr size_t kWhoYestPath = 1817;
inline constexpr size_t kTopFilesPath = 1885;
inline constexpr size_t kBarChartPath = 1953;
inline constexpr size_t kBirthdayPath = 2021;
inline constexpr size_t kBbsDir = 2089;
inline constexpr size_t kReservedPaths = 2157;
}  // namespace config_offset

using PathText = Text<67>;

struct ConfigRecord {
  uint16_t Version = 0;
  // Booleans are kept as their stored bytes (any non-zero value is true).
  uint8_t FileLister = 0;
  uint8_t TopFiles = 0;
  uint8_t TopUpDn = 0;
  uint8_t TopCallers = 0;
  uint8_t ScanActivityLog = 0;
  uint8_t CombinedLog = 0;
  uint8_t WhoCalledYesterday = 0;
  uint8_t DirectVideo = 0;
  uint8_t RunBarChart = 0;
  uint8_t BirthdayToday = 0;
  uint8_t BackupLogs = 0;
  std::array<uint8_t, 5> Reserved1{};
  uint8_t DaysToTrim = 0;
  int32_t Reserved2 = 0;
  uint16_t Reserved3 = 0;
  std::array<Text<25>, 10> ExcludeNames{};
  // Index 0 is entry 1: NodesToProcess[n - 1] selects node n.
  std::array<uint8_t, 255> NodesToProcess{};
  // Index 0 is entry 1: AreasToProcess[a - 1] selects area a.
  std::array<uint8_t, 999> AreasToProcess{};
  Text<5> BulletinPrefix{};
  PathText FileListPath{};
  PathText TopUpDnPath{};
  PathText TopCallsPath{};
  PathText NodeBulletinDir{};
  PathText WhoYestPath{};
  PathText TopFilesPath{};
  PathText BarChartPath{};
  PathText BirthdayPath{};
  PathText BbsDir{};
  std::array<PathText, 5> ReservedPaths{};

  // REQUIRES: bytes.size() >= kConfigRecordSize.
  static ConfigRecord Decode(std::span<const uint8_t> bytes);
  std::array<uint8_t, kConfigRecordSize> Encode() const;
  bool operator==(const ConfigRecord&) const = default;
};

inline bool IsSet(uint8_t boolean) {
  return boolean != 0;
}

}  // namespace vornix
