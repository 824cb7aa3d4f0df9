// What the file listing shows of each listed file, kept from the scan of
// allfiles.dat so that the listing is written without reading the database
// again: per file its size, downloads, area, name and description, packed
// one after the other (about 60 bytes for a file of the sample), found by
// record number through a bit per record of the database.
//
// The kept files may take at most a given number of bytes. A database whose
// listing needs more is read again in batches, as it always was: the store
// then gives up, frees what it holds and says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "generator/files/file_record.h"

namespace vornix::files {

// The most bytes the kept files take: no more than the largest batch of
// records read back (ReadBackBatchFor), so keeping never needs more memory
// than reading back would.
inline constexpr size_t kListedFilesBudget = 96u << 20;

class ListedFiles {
 public:
  explicit ListedFiles(size_t budget = kListedFilesBudget) : budget_(budget) {}

  // Keeps the file entry record (the bytes of allfiles.dat) of the given
  // number. REQUIRES: numbers rise from one call to the next.
  void Keep(const uint8_t* record, uint32_t number);
  // Every file offered to Keep is kept (the budget held).
  bool Complete() const { return !gaveUp_; }
  // The kept record of that number, as DecodeFileRecord would give the
  // fields the listing shows. REQUIRES: Complete() and number kept.
  FileRecord Get(uint32_t number) const;
  // out[i] := Get(numbers[i]) for all i, taken in ascending number order, so
  // the kept files are walked front to back rather than at random.
  // REQUIRES: out.size() == numbers.size().
  void GetRecords(std::span<const uint32_t> numbers, std::span<FileRecord> out) const;
  // Bytes held.
  size_t Bytes() const;
  // Files kept.
  size_t size() const { return starts_.size(); }

 private:
  void GiveUp();

  size_t budget_;
  bool gaveUp_ = false;
  // The files one after the other, in blocks of kBlockBytes that are never
  // moved once filled (a growing array would copy and, for a while, double).
  static constexpr size_t kBlockShift = 20;
  static constexpr size_t kBlockBytes = size_t(1) << kBlockShift;
  std::vector<std::vector<uint8_t>> blocks_;
  size_t held_ = 0;  // bytes of the blocks
  std::vector<uint32_t>
      starts_;  // block << kBlockShift | offset of each kept file, in number order
  std::vector<uint64_t> numbers_;  // bit n: record n is kept
  std::vector<uint32_t> ranks_;    // kept records in the words of numbers_ before each
};

}  // namespace vornix::files
