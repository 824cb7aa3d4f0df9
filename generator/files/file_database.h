// allfiles.dat opened for reading: its records one after the other for the
// scan, and records read again by number for the bulletins, in large reads.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generator/files/file_record.h"
#include "platform/file.h"

namespace vornix::files {

class FileDatabase {
 public:
  // Opens the database read-only (the generator never writes it).
  explicit FileDatabase(std::string_view dosName);
  FileDatabase(const FileDatabase&) = delete;
  FileDatabase& operator=(const FileDatabase&) = delete;

  // Whole records in the file; a partial record at its end does not count.
  int64_t RecordCount() const { return file_.Size() / int64_t(kFileRecordSize); }
  const std::string& path() const { return file_.path(); }

  // Sequential reading from record 0 on, through a large buffer.
  void Rewind();
  // The next record's bytes (kFileRecordSize of them), valid until the next
  // call; a record cut short by the end of the file is a disk read error.
  const uint8_t* NextRecord();

  // A record read again by its number: its 1-based position in the file, so
  // the header is number 1 and the first possible file entry number 2.
  FileRecord ReadRecord(uint32_t number);
  // out[i] := record numbers[i], for all i. The records are read in ascending
  // file order, neighbours taken in by the same read, so a batch costs a few
  // large reads rather than one per record.
  // REQUIRES: every number >= 1 and out.size() == numbers.size().
  void ReadRecords(std::span<const uint32_t> numbers, std::span<FileRecord> out);

 private:
  File file_;
  std::unique_ptr<BufferedReader> reader_;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> block_;
};

}  // namespace vornix::files
