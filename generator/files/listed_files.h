// What the file listing shows of each listed file, kept from the scan of
// allfiles.dat so that the listing is written without reading the database
// again: per file its record number, size, downloads, area, name and
// description, packed one after the other in scan order (about 65 bytes for
// a file of the sample).
//
// The kept files may take at most a given number of bytes. A database whose
// listing needs more is read again in batches, as it always was: the store
// then gives up, frees what it holds and says so.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generator/files/file_record.h"
#include "generator/files/listing_order.h"

namespace vornix::files {

// The most bytes the kept files take: no more than the largest batch of
// records read back (ReadBackBatchFor), so keeping never needs more memory
// than reading back would.
inline constexpr size_t kListedFilesBudget = 96u << 20;

class ListedFiles {
 public:
  explicit ListedFiles(size_t budget = kListedFilesBudget) : budget_(budget) {}
  // A part of a store kept by several threads, one range of the database
  // each: a part gives up once it finds the parts' files together take more
  // than budget bytes (the whole store could not hold them), counted in
  // shared a batch of 64 KB at a time.
  ListedFiles(size_t budget, std::atomic<size_t>& shared) : budget_(budget), shared_(&shared) {}

  // The parts, in scan order, joined into one store: exactly what keeping
  // their files one after the other in one store gives (kept, or given up
  // at the budget), the parts' blocks taken over rather than copied.
  static ListedFiles Join(std::vector<ListedFiles>& parts, size_t budget = kListedFilesBudget);
  // Keeps only the first count files. REQUIRES: count <= size().
  void KeepFirst(size_t count);

  // Keeps the file entry record (the bytes of allfiles.dat) of the given
  // number. REQUIRES: numbers rise from one call to the next.
  void Keep(const uint8_t* record, uint32_t number);
  // Every file offered to Keep is kept (the budget held).
  bool Complete() const { return !gaveUp_; }
  size_t budget() const { return budget_; }
  // Files kept.
  size_t size() const { return count_; }
  // Bytes held.
  size_t Bytes() const {
    size_t bytes = 0;
    for (const std::vector<uint8_t>& block : blocks_) bytes += block.capacity();
    return bytes;
  }

  // Where each entry's file is kept, in the order of the entries: one walk
  // over the kept files in scan order. Empty when the entries are not the
  // files kept (not Complete(), or another scan's).
  std::vector<const uint8_t*> Locate(const std::vector<ListingEntry>& entries) const;
  // The fields the listing shows of a kept file, as DecodeFileRecord gives
  // them. REQUIRES: kept is one of Locate's answers.
  static FileRecord Decode(const uint8_t* kept);

 private:
  void GiveUp();

  // The files one after the other, in blocks of kBlockBytes that are never
  // moved once filled (a growing array would copy and, for a while, double).
  static constexpr size_t kBlockBytes = size_t(1) << 20;
  size_t budget_;
  bool gaveUp_ = false;
  size_t count_ = 0;
  size_t used_ = 0;  // bytes of the files kept
  std::atomic<size_t>* shared_ = nullptr;
  static constexpr size_t kSharedBatch = 64 * 1024;
  size_t unshared_ = 0;  // bytes kept and not yet in *shared_
  std::vector<std::vector<uint8_t>> blocks_;
};

}  // namespace vornix::files
