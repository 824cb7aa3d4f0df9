// The layout of the configuration file, shared by every program: the one place
// that says where each part and each field lies.
//
//   offset 0     2497 bytes  ConfigRecord (the main record)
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
//
// SearchData offsets, relative to the block:
//     0 BaudBbsName (text 22)         23 BaudSysopName (text 22)
//    46 BaudSearch (5 x text 22)     161 BaudOutput (5 x text 7)
//   201 ProtocolSearch (7 x text 22) 362 ProtocolOutput (7 x text 7)
//   418 ActivitySearch (17 x text 22) 809 ActivityOutput (17 x text 22)
// The editor edits it as three tables: BaudTable 0..200, ProtocolTable
// 201..417 and ActivityTable 418..1199.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vornix {

inline constexpr size_t kConfigRecordSize = 2497;
inline constexpr size_t kSearchDataOffset = 2497;
inline constexpr size_t kSearchDataSize = 1200;
inline constexpr size_t kConfigHeadSize = kConfigRecordSize + kSearchDataSize;  // 3697
inline constexpr size_t kNodeStatsSize = 220;
inline constexpr int kMaxNode = 255;
inline constexpr int kMaxArea = 999;

// The version word of this layout (4.1); the editor also accepts the later
// minor versions of 4 (1034 .. 1279: high byte 4, low byte 10 or more).
inline constexpr uint16_t kConfigVersion = 1034;
inline constexpr uint16_t kFirstAcceptedVersion = 1034;
inline constexpr uint16_t kLastAcceptedVersion = 1279;
// The previous layout (4.0) had a main record of this size and a Version of
// 400 .. 500; vornixupd converts it.
inline constexpr size_t kOldConfigRecordSize = 2108;
inline constexpr uint16_t kFirstOldVersion = 400;
inline constexpr uint16_t kLastOldVersion = 500;
inline constexpr const char* kDefaultConfigName = "VORNIXNT.CFG";

inline constexpr bool IsAcceptedVersion(uint16_t version) {
  return version >= kFirstAcceptedVersion && version <= kLastAcceptedVersion;
}
inline constexpr bool IsOldLayoutVersion(uint16_t version) {
  return version >= kFirstOldVersion && version <= kLastOldVersion;
}

// Byte offset of node n's statistics record (n >= 1), in 32 bits as the
// generator computes it: node 255 starts at 59577.
constexpr int32_t NodeStatsOffset(int node) {
  return int32_t(kConfigHeadSize - kNodeStatsSize) + int32_t(kNodeStatsSize) * int32_t(node);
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

// Relative to the search-data block.
namespace search_offset {
inline constexpr size_t kBaudBbsName = 0;
inline constexpr size_t kBaudSysopName = 23;
inline constexpr size_t kBaudSearch = 46;
inline constexpr size_t kBaudOutput = 161;
inline constexpr size_t kProtocolSearch = 201;
inline constexpr size_t kProtocolOutput = 362;
inline constexpr size_t kActivitySearch = 418;
inline constexpr size_t kActivityOutput = 809;
inline constexpr size_t kBaudTableSize = 201;
inline constexpr size_t kProtocolTableSize = 217;
inline constexpr size_t kActivityTableSize = 782;
}  // namespace search_offset

}  // namespace vornix
