/*
 * Builds the bytes of allfiles.dat and FileArea.dat in memory; the tests write them to disk. Each
 * record starts full of a filler byte and then gets its fields at their offsets, so a reader using
 * a wrong offset meets filler instead of harmless zeros. The builder begins with the header record
 * and appends one record per Add, so the order of the calls sets the record numbers.
 */
#include "tests/generator/files/file_db_builder.h"

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/text.h"

namespace vornix::testing {

namespace {

constexpr uint8_t kNoise = 0xEE;

void PutText(std::string& record, size_t offset, size_t capacity, std::string_view text) {
  auto* p = reinterpret_cast<uint8_t*>(record.data() + offset);
  WriteText(p, capacity, text);
}

}  // namespace

std::string FileRecordBytes(const FileEntry& entry) {
  std::string record(file_record::kRecordSize, char(kNoise));
  auto* p = reinterpret_cast<uint8_t*>(record.data());
  PutI32(p + file_record::kRecordTag, entry.tag);
  PutI32(p + file_record::kFileBytes, entry.bytes);
  PutText(record, file_record::kFileName, 12, entry.name);
  PutText(record, file_record::kFileDescription, 64, entry.description);
  PutU16(p + file_record::kFileDownloads, entry.downloads);
  PutU16(p + file_record::kAreaNumber, uint16_t(entry.area));
  return record;
}

FileDbBuilder::FileDbBuilder()
    : bytes_(FileRecordBytes({1, "HEADER.DAT", 4096, 60000, "Not a file: the database header"})) {}

FileDbBuilder& FileDbBuilder::Add(const FileEntry& entry) {
  bytes_ += FileRecordBytes(entry);
  return *this;
}

// Counts the header too, so it is 1 before the first Add.
size_t FileDbBuilder::records() const {
  return bytes_.size() / file_record::kRecordSize;
}

// The position in names gives the area number, starting at area 1.
std::string AreaFileBytes(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    std::string record(area_record::kRecordSize, char(kNoise));
    PutText(record, area_record::kAreaName, 30, name);
    out += record;
  }
  return out;
}

}  // namespace vornix::testing
