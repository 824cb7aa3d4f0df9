#include "generator/files/listed_files.h"

#include <cstring>
#include <string_view>

#include "generator/files/file_database.h"

namespace vornix::files {

namespace {

// A kept file: record number (4 bytes), size (4), downloads (2), area (2),
// the name's length and bytes, the description's length and bytes.
constexpr size_t kNameAt = 12;

// Low byte first: 0x1234 in two bytes becomes 34 12. Going byte by byte lets a field start at any
// address.
void PutLe(uint8_t* p, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLe(const uint8_t* p, size_t bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < bytes; ++i) value |= uint32_t(p[i]) << (8 * i);
  return value;
}

// A name of 8 bytes and a description of 30 give 12 + 1 + 8 + 1 + 30 = 52.
size_t SizeOf(const uint8_t* kept) {
  const size_t name = kept[kNameAt];
  return kNameAt + 1 + name + 1 + kept[kNameAt + 1 + name];
}

}  // namespace

void ListedFiles::Keep(const uint8_t* record, uint32_t number) {
  if (gaveUp_) return;
  const FileRecord r = DecodeFileRecord(record);
  const std::string_view name = r.FileName.view(), description = r.FileDescription.view();
  const size_t size = kNameAt + 1 + name.size() + 1 + description.size();
  if (shared_) {
    // The parts' bytes are added to the shared count a batch at a time: one
    // count that every thread changes for every file would cost more than
    // keeping the file.
    unshared_ += size;
    if (unshared_ >= kSharedBatch) {
      const size_t together = shared_->fetch_add(unshared_, std::memory_order_relaxed) + unshared_;
      unshared_ = 0;
      if (together > budget_) {
        GiveUp();
        return;
      }
    }
  }
  if (blocks_.empty() || blocks_.back().size() + size > kBlockBytes) {
    if ((blocks_.size() + 1) * kBlockBytes > budget_) {
      GiveUp();
      return;
    }
    blocks_.emplace_back().reserve(kBlockBytes);
  }
  std::vector<uint8_t>& block = blocks_.back();
  const size_t at = block.size();
  block.resize(at + size);
  uint8_t* p = block.data() + at;
  PutLe(p, number, 4);
  PutLe(p + 4, uint32_t(r.FileBytes), 4);
  PutLe(p + 8, r.FileDownloads, 2);
  PutLe(p + 10, r.AreaNumber, 2);
  p[kNameAt] = uint8_t(name.size());
  std::memcpy(p + kNameAt + 1, name.data(), name.size());
  p += kNameAt + 1 + name.size();
  p[0] = uint8_t(description.size());
  std::memcpy(p + 1, description.data(), description.size());
  ++count_;
  used_ += size;
}

ListedFiles ListedFiles::Join(std::vector<ListedFiles>& parts, size_t budget) {
  ListedFiles joined(budget);
  size_t used = 0;
  for (const ListedFiles& part : parts) {
    if (part.gaveUp_) {
      joined.gaveUp_ = true;
      return joined;
    }
    used += part.used_;
  }
  // One store packs the files into blocks, starting a block where the next
  // file does not fit: fewer than kMaxFile bytes of a full block stay unused.
  constexpr size_t kMaxFile = kNameAt + 1 + 12 + 1 + kDescriptionCapacity;
  const size_t surelyFits = budget / kBlockBytes * (kBlockBytes - kMaxFile);
  bool fits = used <= surelyFits;
  if (!fits && used <= budget) {
    // Between the two: count the blocks as one store would fill them.
    size_t blocks = 0, inBlock = 0;
    fits = true;
    for (const ListedFiles& part : parts) {
      for (const std::vector<uint8_t>& block : part.blocks_) {
        for (size_t at = 0; at < block.size() && fits; at += SizeOf(block.data() + at)) {
          const size_t size = SizeOf(block.data() + at);
          if (blocks == 0 || inBlock + size > kBlockBytes) {
            fits = (blocks + 1) * kBlockBytes <= budget;
            ++blocks;
            inBlock = 0;
          }
          inBlock += size;
        }
      }
    }
  }
  if (!fits) {
    joined.gaveUp_ = true;
    return joined;
  }
  for (ListedFiles& part : parts) {
    joined.count_ += part.count_;
    joined.used_ += part.used_;
    for (std::vector<uint8_t>& block : part.blocks_) joined.blocks_.push_back(std::move(block));
    part.GiveUp();
  }
  return joined;
}

void ListedFiles::KeepFirst(size_t count) {
  if (gaveUp_ || count >= count_) return;
  size_t k = 0, used = 0;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    std::vector<uint8_t>& block = blocks_[b];
    size_t at = 0;
    while (at < block.size() && k < count) {
      at += SizeOf(block.data() + at);
      ++k;
    }
    used += at;
    if (k == count) {
      block.resize(at);
      blocks_.resize(at == 0 ? b : b + 1);
      break;
    }
  }
  count_ = count;
  used_ = used;
}

std::vector<const uint8_t*> ListedFiles::Locate(const std::vector<ListingEntry>& entries) const {
  if (gaveUp_ || entries.size() != count_ || entries.empty()) return {};
  // The entries by record number, which is scan order: the k-th of them is
  // the k-th file kept.
  std::vector<uint64_t> order(entries.size());
  // The record number fills the high half and the entry's index the low half, so the index travels
  // along through the sort.
  for (size_t i = 0; i < entries.size(); ++i) order[i] = (uint64_t(entries[i].Record) << 32) | i;
  SortByRecordNumber(order);
  std::vector<const uint8_t*> where(entries.size());
  size_t k = 0;
  for (const std::vector<uint8_t>& block : blocks_) {
    for (size_t at = 0; at < block.size(); at += SizeOf(block.data() + at), ++k) {
      const uint8_t* kept = block.data() + at;
      if (GetLe(kept, 4) != uint32_t(order[k] >> 32)) return {};
      where[order[k] & 0xFFFFFFFFu] = kept;
    }
  }
  return where;
}

FileRecord ListedFiles::Decode(const uint8_t* p) {
  FileRecord r;
  r.FileBytes = int32_t(GetLe(p + 4, 4));
  r.FileDownloads = uint16_t(GetLe(p + 8, 2));
  r.AreaNumber = uint16_t(GetLe(p + 10, 2));
  p += kNameAt;
  r.FileName.Set(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
  p += 1 + p[0];
  r.FileDescription.Set(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
  return r;
}

void ListedFiles::GiveUp() {
  gaveUp_ = true;
  count_ = 0;
  used_ = 0;
  std::vector<std::vector<uint8_t>>().swap(blocks_);
}

}  // namespace vornix::files
