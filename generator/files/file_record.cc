#include "generator/files/file_record.h"

#include "common/bytes.h"

namespace vornix::files {

FileRecord DecodeFileRecord(const uint8_t* p) {
  FileRecord r;
  r.recordTag = GetI32(p + file_record::kRecordTag);
  r.fileBytes = GetI32(p + file_record::kFileBytes);
  r.fileName.Decode(p + file_record::kFileName);
  r.fileDescription.Decode(p + file_record::kFileDescription);
  r.fileDownloads = GetU16(p + file_record::kFileDownloads);
  r.areaNumber = GetU16(p + file_record::kAreaNumber);
  return r;
}

}  // namespace vornix::files
