#include "generator/files/area_names.h"

#include <algorithm>
#include <cstdint>

#include "common/bbs_records.h"
#include "common/text.h"
#include "platform/file.h"
#include "platform/io_error.h"

namespace vornix::files {

namespace {

constexpr size_t kNameCapacity = 30;

}  // namespace

std::string LookUpAreaName(Env& env, std::string_view areaFile, int area) {
  File file = env.Open(areaFile, Access::kRead);
  int64_t records = file.Size() / int64_t(area_record::kRecordSize);
  if (records == 0)
    throw IoError(dos_error::kDiskRead, file.path(),
                  ShortFileReason(0, area_record::kRecordSize, file.Size()));
  // Reading from the first record on until the area-th one or the end ends
  // on this record; it is read directly.
  int64_t wanted = std::clamp<int64_t>(area, 1, records);
  uint8_t name[kNameCapacity + 1];
  file.Seek((wanted - 1) * int64_t(area_record::kRecordSize) + int64_t(area_record::kAreaName));
  file.ReadExact(name, sizeof name);
  file.Close();
  return ReadText(name, kNameCapacity);
}

}  // namespace vornix::files
