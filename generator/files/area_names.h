// The names of the file areas, from FileArea.dat in the BBS directory:
// 303-byte records, record k (counting from 1) names area k in its first
// field, a text of capacity 30.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"

namespace vornix::files {

// The names of one listing. The file is read at the first look-up, in one
// pass over the records the areas 1 to 999 name, and closed again; later
// look-ups need no file at all. So a listing without any area block never
// opens the file.
class AreaNames {
 public:
  AreaNames(Env& env, std::string areaFile) : env_(env), areaFile_(std::move(areaFile)) {}

  // The name of the area-th record. An area beyond the last record gets the
  // last record's name. A file with no whole record is a disk read error (a
  // run-time I/O error, like a missing file).
  std::string Name(int area);

 private:
  Env& env_;
  std::string areaFile_;
  bool read_ = false;
  int64_t records_ = 0;             // whole records in the file
  std::vector<std::string> names_;  // of records 1 .. the first 999
};

// One look-up of a name: the file is opened read-only for it and closed again.
std::string LookUpAreaName(Env& env, std::string_view areaFile, int area);

}  // namespace vornix::files
