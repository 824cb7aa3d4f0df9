#include "generator/files/file_database.h"

#include <algorithm>

#include "platform/io_error.h"

namespace vornix::files {

namespace {

// One read takes in the next wanted record when it lies at most this far
// behind the previous one, and never grows beyond kMaxRead.
constexpr uint64_t kMaxGapBytes = 64 * 1024;
constexpr uint64_t kMaxReadBytes = 1024 * 1024;

int64_t OffsetOf(uint32_t number) {
  return int64_t(number - 1) * int64_t(kFileRecordSize);
}

}  // namespace

// A radix sort: four passes of one byte each, passes over a byte that all
// keys share left out.
void SortByRecordNumber(std::vector<uint64_t>& keys) {
  std::vector<uint64_t> other(keys.size());
  for (int shift = 32; shift < 64; shift += 8) {
    size_t start[257] = {};
    for (uint64_t key : keys) ++start[((key >> shift) & 0xFF) + 1];
    if (start[((keys[0] >> shift) & 0xFF) + 1] == keys.size()) continue;
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (uint64_t key : keys) other[start[(key >> shift) & 0xFF]++] = key;
    keys.swap(other);
  }
}

FileDatabase::FileDatabase(File file) : file_(std::move(file)), record_(kFileRecordSize) {}

void FileDatabase::Rewind() {
  scanAt_ = scanEnd_ = 0;
  scanNext_ = 0;
}

size_t FileDatabase::ReadScanBlock(int64_t first, std::vector<uint8_t>& block) {
  block.resize(kScanBlockRecords * kFileRecordSize);
  const int64_t at = first * int64_t(kFileRecordSize);
  const size_t got = file_.ReadAt(at, block.data(), block.size());
  const size_t whole = got / kFileRecordSize * kFileRecordSize;
  if (whole == 0)
    throw IoError(dos_error::kDiskRead, file_.path(),
                  ShortFileReason(at, kFileRecordSize, at + int64_t(got)));
  return whole;
}

void FileDatabase::FillScanBlock() {
  scan_.resize(kScanBlockRecords * kFileRecordSize);
  file_.Seek(scanNext_);
  size_t got = file_.Read(scan_.data(), scan_.size());
  size_t whole = got / kFileRecordSize * kFileRecordSize;
  if (whole == 0)
    throw IoError(dos_error::kDiskRead, file_.path(),
                  ShortFileReason(scanNext_, kFileRecordSize, scanNext_ + int64_t(got)));
  scanAt_ = 0;
  scanEnd_ = whole;
  scanNext_ += int64_t(whole);
}

FileRecord FileDatabase::ReadRecord(uint32_t number) {
  file_.Seek(OffsetOf(number));
  file_.ReadExact(record_.data(), kFileRecordSize);
  return DecodeFileRecord(record_.data());
}

void FileDatabase::ReadRecords(std::span<const uint32_t> numbers, std::span<FileRecord> out) {
  // Record number in the high half, position in the batch in the low half:
  // sorting these gives the file order and remembers where each one goes.
  std::vector<uint64_t> order(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) order[i] = (uint64_t(numbers[i]) << 32) | i;
  if (order.empty()) return;
  SortByRecordNumber(order);

  size_t i = 0;
  while (i < order.size()) {
    uint32_t first = uint32_t(order[i] >> 32);
    uint32_t last = first;
    size_t j = i + 1;
    for (; j < order.size(); ++j) {
      uint32_t next = uint32_t(order[j] >> 32);
      if (uint64_t(next - last) * kFileRecordSize > kMaxGapBytes) break;
      if (uint64_t(next - first + 1) * kFileRecordSize > kMaxReadBytes) break;
      last = next;
    }
    size_t bytes = size_t(last - first + 1) * kFileRecordSize;
    block_.resize(bytes);
    file_.Seek(OffsetOf(first));
    file_.ReadExact(block_.data(), bytes);
    for (size_t k = i; k < j; ++k) {
      uint32_t number = uint32_t(order[k] >> 32);
      out[order[k] & 0xFFFFFFFFu] =
          DecodeFileRecord(block_.data() + size_t(number - first) * kFileRecordSize);
    }
    i = j;
  }
}

}  // namespace vornix::files
