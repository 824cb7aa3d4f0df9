// The names of the file areas, from FileArea.dat in the BBS directory:
// 303-byte records, record k (counting from 1) names area k in its first
// field, a text of capacity 30.
#pragma once

#include <string>
#include <string_view>

#include "platform/env.h"

namespace vornix::files {

// The name of the area-th record of the file at areaFile (a DOS-style name).
// An area beyond the last record gets the last record's name. The file is
// opened read-only for this one look-up and closed again; a file with no
// whole record is a disk read error (a run-time I/O error, like a missing file).
std::string LookUpAreaName(Env& env, std::string_view areaFile, int area);

}  // namespace vornix::files
