// The note a trimming leaves beside the log while it swaps the trimmed text
// in (ACTIVVRJ.001 for ACTIVITY.001): which file the old log was and how
// much of it the new log holds, so that the next run can finish a trimming
// that was stopped after the swap without losing or doubling a call; and
// the carrying over of what reached the old log during the swap.
//
// Layout: six CR LF lines of fixed width, so that an update rewrites the
// same bytes in place:
//   VORNIX TRIM NOTE 2
//   old <device, 20 digits> <inode, 20 digits>
//   copied <bytes of the old log the new log holds, 20 digits>
//   new <size of the new log when the note was written, 20 digits>
//   carrying <from, 20 digits> <to, 20 digits>   (both 0: none)
//   backup <0 or 1>
// "carrying" announces bytes [from, to) of the old log that are being
// appended to the new log in one write: after a stop they are in the new log
// past "new" in one piece, or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/live_file.h"

namespace vornix::activity {

struct TrimNote {
  FileId old;
  int64_t copied = 0;
  int64_t newSize = 0;
  int64_t carryFrom = 0;
  int64_t carryTo = 0;
  bool backup = false;
  bool operator==(const TrimNote&) const = default;
};

std::string EncodeTrimNote(const TrimNote& note);
// Nothing when the bytes are no complete note.
std::optional<TrimNote> DecodeTrimNote(std::string_view bytes);
// Rewrites the note file in place and syncs it.
void StoreTrimNote(LiveFile& noteFile, const TrimNote& note);

// The file's size once no write seems under way at its end: while its last
// byte is no LF and it still grows, a call may be half written; waits a few
// milliseconds at most.
int64_t SettledSize(const LiveFile& file);

// Appends what the old log holds past note.copied to log (opened to
// append), a bounded piece per write, each piece announced in the note
// before it is written and recorded after. Returns the bytes carried.
int64_t CarryOldTail(const LiveFile& old, LiveFile& log, LiveFile& noteFile, TrimNote& note);
// After a stop: true when the piece the note announces is in the log (read
// through logReader) past the note's new size.
bool AnnouncedPieceArrived(const LiveFile& old, const LiveFile& logReader, const TrimNote& note);

}  // namespace vornix::activity
