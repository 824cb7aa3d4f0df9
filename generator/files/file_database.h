// allfiles.dat opened for reading: its records one after the other for the
// scan, and records read again by number for the bulletins, in large reads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generator/files/file_record.h"
#include "platform/file.h"

namespace vornix::files {

// Sorts keys by their high half (a record number), keeping the order of keys
// with the same high half. REQUIRES: keys not empty.
void SortByRecordNumber(std::vector<uint64_t>& keys);

class FileDatabase {
 public:
  // Reads the database from file, which the generator opens read-only (it
  // never writes it).
  explicit FileDatabase(File file);
  FileDatabase(const FileDatabase&) = delete;
  FileDatabase& operator=(const FileDatabase&) = delete;

  // Whole records in the file; a partial record at its end does not count.
  int64_t RecordCount() const { return file_.Size() / int64_t(kFileRecordSize); }
  const std::string& path() const { return file_.path(); }

  // Sequential reading from record 0 on, a large block at a time.
  void Rewind();
  // The next record's bytes (kFileRecordSize of them), valid until the next
  // call; a record cut short by the end of the file is a disk read error.
  const uint8_t* NextRecord() {
    if (scanAt_ == scanEnd_) FillScanBlock();
    const uint8_t* record = scan_.data() + scanAt_;
    scanAt_ += kFileRecordSize;
    return record;
  }

  // A record read again by its number: its 1-based position in the file, so
  // the header is number 1 and the first possible file entry number 2.
  FileRecord ReadRecord(uint32_t number);
  // out[i] := record numbers[i], for all i. The records are read in ascending
  // file order, neighbours taken in by the same read, so a batch costs a few
  // large reads rather than one per record.
  // REQUIRES: every number >= 1 and out.size() == numbers.size().
  void ReadRecords(std::span<const uint32_t> numbers, std::span<FileRecord> out);

  // The scan reads this many whole records at a time (about 1 MB), in
  // blocks that begin at multiples of it.
  static constexpr size_t kScanBlockRecords = 3530;
  // Reads the scan block at record first into block: the whole records of
  // it there are (at most kScanBlockRecords), as their byte count; none is a
  // disk read error. Leaves the sequential reading alone, so threads may
  // read blocks of one database at the same time.
  size_t ReadScanBlock(int64_t first, std::vector<uint8_t>& block);

 private:
  void FillScanBlock();

  File file_;
  std::vector<uint8_t> scan_;  // whole records read ahead by the scan
  size_t scanAt_ = 0;
  size_t scanEnd_ = 0;
  int64_t scanNext_ = 0;  // file offset of the next scan block
  std::vector<uint8_t> record_;
  std::vector<uint8_t> block_;
};

}  // namespace vornix::files
