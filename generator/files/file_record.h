// A file entry of allfiles.dat, decoded from the fields this module uses.
//
// allfiles.dat holds 297-byte little-endian records; record 0 is a header and
// never a file. Of each record only these fields are read:
//   0   LongInt  RecordTag        0 = a file entry; anything else is passed over
//   4   LongInt  FileBytes        size in bytes (signed)
//   8   text 12  FileName         DOS name and extension
//   74  text 64  FileDescription  (the next used field starts at 139)
//   139 Word     FileDownloads
//   143 Word     AreaNumber       1..999; other numbers are outside every selection
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/bbs_records.h"
#include "common/text.h"

namespace vornix::files {

inline constexpr size_t kFileRecordSize = file_record::kRecordSize;
inline constexpr size_t kDescriptionCapacity = 64;
// Bytes of a record that hold every field used (up to AreaNumber's end).
inline constexpr size_t kUsedRecordBytes = file_record::kAreaNumber + 2;
inline constexpr int kAreaCount = 999;

using AreaSelection = std::array<uint8_t, kAreaCount>;

struct FileRecord {
  int32_t RecordTag = 0;
  int32_t FileBytes = 0;
  Text<12> FileName;
  Text<kDescriptionCapacity> FileDescription;
  uint16_t FileDownloads = 0;
  uint16_t AreaNumber = 0;
};

// REQUIRES: p points at kUsedRecordBytes bytes or more of a record.
FileRecord DecodeFileRecord(const uint8_t* p);

// True when area lies in 1..999 and is switched on in the selection; area 0
// and areas above 999 are in no selection.
inline bool IsSelectedArea(const AreaSelection& areas, uint32_t area) {
  return area >= 1 && area <= uint32_t(kAreaCount) && areas[area - 1] != 0;
}

}  // namespace vornix::files
