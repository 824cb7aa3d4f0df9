// The version 4.0 configuration layout that vornixupd converts from: a
// 2108-byte main record, then the same 1200-byte search-data block and
// 220-byte node records as the current layout.
//
// Offsets of the old main record (texts length-prefixed):
//     0 version (Word, 400..500)
//     2 eight run flags, FileLister .. DirectVideo (8 Booleans)
//    10 a LongInt that becomes Reserved2
//    14 30 bytes not carried over
//    44 names to exclude (10 x text 25)
//   304 node selection (255 Booleans)      559 file-area selection (999 Booleans)
//  1558 bulletin prefix (text 5)           1564 file list bulletin
//  1632 top uploaders/downloaders          1700 top callers
//  1768 node bulletin directory            1836 who-called-yesterday
//  1904 top files                          1972 BBS directory
//  2040 a path that becomes ReservedPaths entry 1 (texts of capacity 67)
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/config_layout.h"

namespace vornix::old_config {

inline constexpr size_t kVersion = 0;
inline constexpr size_t kRunFlags = 2;
inline constexpr size_t kRunFlagCount = 8;
inline constexpr size_t kReserved2 = 10;
inline constexpr size_t kExcludeNames = 44;
inline constexpr size_t kNodesToProcess = 304;
inline constexpr size_t kAreasToProcess = 559;
inline constexpr size_t kBulletinPrefix = 1558;
inline constexpr size_t kFileListPath = 1564;
inline constexpr size_t kTopUpDnPath = 1632;
inline constexpr size_t kTopCallsPath = 1700;
inline constexpr size_t kNodeBulletinDir = 1768;
inline constexpr size_t kWhoYestPath = 1836;
inline constexpr size_t kTopFilesPath = 1904;
inline constexpr size_t kBbsDir = 1972;
inline constexpr size_t kReservedPath = 2040;

// Versions of the old layout that are converted.
inline constexpr uint16_t kFirstVersion = kFirstOldVersion;
inline constexpr uint16_t kLastVersion = kLastOldVersion;

}  // namespace vornix::old_config
