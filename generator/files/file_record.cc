/*
 * Turns the raw bytes of one database record into a FileRecord, field by field at fixed offsets.
 */
#include "generator/files/file_record.h"

#include "common/bytes.h"

namespace vornix::files {

FileRecord DecodeFileRecord(const uint8_t* p) {
  FileRecord r;
  // Copied without a test: the scan has already passed over nonzero tags.
  r.RecordTag = GetI32(p + file_record::kRecordTag);
  r.FileBytes = GetI32(p + file_record::kFileBytes);
  r.FileName.Decode(p + file_record::kFileName);
  r.FileDescription.Decode(p + file_record::kFileDescription);
  r.FileDownloads = GetU16(p + file_record::kFileDownloads);
  r.AreaNumber = GetU16(p + file_record::kAreaNumber);
  return r;
}

}  // namespace vornix::files
