// The note a trimming leaves beside the log while it swaps the trimmed text
// in (ACTIVVRJ.001 for ACTIVITY.001): which file the old log was and how
// much of it the new log holds, so that the next run can finish a trimming
// that was stopped after the swap without losing or doubling a call.
//
// Layout: five CR LF lines of fixed width, so that an update rewrites the
// same bytes in place:
//   VORNIX TRIM NOTE 1
//   old <device, 20 digits> <inode, 20 digits>
//   copied <bytes of the old log the new log holds, 20 digits>
//   new <size of the new log when it held just those, 20 digits>
//   backup <0 or 1>
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/live_file.h"

namespace vornix {

struct TrimNote {
  FileId old;
  int64_t copied = 0;
  int64_t newSize = 0;
  bool backup = false;
  bool operator==(const TrimNote&) const = default;
};

std::string EncodeTrimNote(const TrimNote& note);
// Nothing when the bytes are no complete note.
std::optional<TrimNote> DecodeTrimNote(std::string_view bytes);

}  // namespace vornix
