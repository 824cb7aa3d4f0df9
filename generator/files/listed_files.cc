#include "generator/files/listed_files.h"

#include <bit>
#include <cstring>

#include "common/bytes.h"
#include "generator/files/file_database.h"

namespace vornix::files {

namespace {

// A kept file: size (4 bytes), downloads (2), area (2), the name's length and
// bytes, the description's length and bytes.
constexpr size_t kFixedBytes = 4 + 2 + 2 + 1 + 1;

void PutLe(uint8_t* p, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLe(const uint8_t* p, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value |= uint32_t(p[i]) << (8 * i);
  return value;
}

}  // namespace

void ListedFiles::Keep(const uint8_t* record, uint32_t number) {
  if (gaveUp_) return;
  const FileRecord r = DecodeFileRecord(record);
  const std::string_view name = r.FileName.view(), description = r.FileDescription.view();
  const size_t size = kFixedBytes + name.size() + description.size();
  const size_t word = number / 64;
  if (blocks_.empty() || blocks_.back().size() + size > kBlockBytes) {
    if (held_ + kBlockBytes + (starts_.size() + 1) * sizeof(uint32_t) +
            (word + 1) * (sizeof(uint64_t) + sizeof(uint32_t)) >
        budget_) {
      GiveUp();
      return;
    }
    blocks_.emplace_back().reserve(kBlockBytes);
    held_ += kBlockBytes;
  }
  std::vector<uint8_t>& block = blocks_.back();
  const size_t at = block.size();
  starts_.push_back(uint32_t(((blocks_.size() - 1) << kBlockShift) | at));
  block.resize(at + size);
  uint8_t* p = block.data() + at;
  PutLe(p, uint32_t(r.FileBytes), 4);
  PutLe(p + 4, r.FileDownloads, 2);
  PutLe(p + 6, r.AreaNumber, 2);
  p[8] = uint8_t(name.size());
  std::memcpy(p + 9, name.data(), name.size());
  p += 9 + name.size();
  p[0] = uint8_t(description.size());
  std::memcpy(p + 1, description.data(), description.size());

  // The words up to this record's, each with the count of files kept before it.
  while (numbers_.size() <= word) {
    ranks_.push_back(uint32_t(starts_.size() - 1));
    numbers_.push_back(0);
  }
  numbers_[word] |= uint64_t(1) << (number % 64);
}

FileRecord ListedFiles::Get(uint32_t number) const {
  const size_t word = number / 64;
  const uint64_t below = numbers_[word] & ((uint64_t(1) << (number % 64)) - 1);
  const uint32_t start = starts_[ranks_[word] + size_t(std::popcount(below))];
  const uint8_t* p = blocks_[start >> kBlockShift].data() + (start & (kBlockBytes - 1));
  FileRecord r;
  r.FileBytes = int32_t(GetLe(p, 4));
  r.FileDownloads = uint16_t(GetLe(p + 4, 2));
  r.AreaNumber = uint16_t(GetLe(p + 6, 2));
  r.FileName.Set(std::string_view(reinterpret_cast<const char*>(p + 9), p[8]));
  p += 9 + p[8];
  r.FileDescription.Set(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
  return r;
}

void ListedFiles::GetRecords(std::span<const uint32_t> numbers, std::span<FileRecord> out) const {
  if (numbers.empty()) return;
  // Record number in the high half, position in the batch in the low half.
  std::vector<uint64_t> order(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) order[i] = (uint64_t(numbers[i]) << 32) | i;
  SortByRecordNumber(order);
  for (uint64_t key : order) out[key & 0xFFFFFFFFu] = Get(uint32_t(key >> 32));
}

size_t ListedFiles::Bytes() const {
  return held_ + starts_.capacity() * sizeof(uint32_t) + numbers_.capacity() * sizeof(uint64_t) +
         ranks_.capacity() * sizeof(uint32_t);
}

void ListedFiles::GiveUp() {
  gaveUp_ = true;
  std::vector<std::vector<uint8_t>>().swap(blocks_);
  held_ = 0;
  std::vector<uint32_t>().swap(starts_);
  std::vector<uint64_t>().swap(numbers_);
  std::vector<uint32_t>().swap(ranks_);
}

}  // namespace vornix::files
