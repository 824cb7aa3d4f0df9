#include "generator/files/area_names.h"

#include <algorithm>
#include <cstdint>

#include "common/bbs_records.h"
#include "common/text.h"
#include "generator/files/file_record.h"
#include "platform/file.h"
#include "platform/io_error.h"

namespace vornix::files {

namespace {

constexpr size_t kNameCapacity = 30;

// The name of record number wanted (1-based), read directly.
std::string ReadName(File& file, int64_t wanted) {
  uint8_t name[kNameCapacity + 1];
  file.Seek((wanted - 1) * int64_t(area_record::kRecordSize) + int64_t(area_record::kAreaName));
  file.ReadExact(name, sizeof name);
  return ReadText(name, kNameCapacity);
}

}  // namespace

std::string AreaNames::Name(int area) {
  if (!read_) {
    File file = env_.Open(areaFile_, Access::kRead);
    records_ = file.Size() / int64_t(area_record::kRecordSize);
    if (records_ == 0)
      throw IoError(dos_error::kDiskRead, file.path(),
                    ShortFileReason(0, area_record::kRecordSize, file.Size()));
    // The records areas can name, in one read.
    const auto count = size_t(std::min<int64_t>(records_, kAreaCount));
    std::vector<uint8_t> bytes(count * area_record::kRecordSize);
    file.Seek(0);
    file.ReadExact(bytes.data(), bytes.size());
    file.Close();
    names_.reserve(count);
    for (size_t k = 0; k < count; ++k)
      names_.push_back(ReadText(
          bytes.data() + k * area_record::kRecordSize + area_record::kAreaName, kNameCapacity));
    read_ = true;
  }
  // Reading from the first record on until the area-th one or the end ends
  // on this record.
  const int64_t wanted = std::clamp<int64_t>(area, 1, records_);
  if (wanted <= int64_t(names_.size())) return names_[size_t(wanted - 1)];
  // An area number beyond 999 (no listing has one) on a longer file.
  File file = env_.Open(areaFile_, Access::kRead);
  std::string name = ReadName(file, wanted);
  file.Close();
  return name;
}

std::string LookUpAreaName(Env& env, std::string_view areaFile, int area) {
  File file = env.Open(areaFile, Access::kRead);
  int64_t records = file.Size() / int64_t(area_record::kRecordSize);
  if (records == 0)
    throw IoError(dos_error::kDiskRead, file.path(),
                  ShortFileReason(0, area_record::kRecordSize, file.Size()));
  // Reading from the first record on until the area-th one or the end ends
  // on this record; it is read directly.
  std::string name = ReadName(file, std::clamp<int64_t>(area, 1, records));
  file.Close();
  return name;
}

}  // namespace vornix::files
