// The trimmed text of an activity log, worked out from the log's bytes fed
// in order through bounded buffers, whatever the length of a line.
//
// The log is read as the log reader reads it: lines end at LF (a CR before
// it belongs to the line end), a Ctrl-Z ends the text, and a header line's
// stamp comes from its first 127 characters. Lines before the first
// separator go; then each call whose header's stamp is before the cutoff
// goes with everything up to and including the separator after it. From
// the first call that stays, the trimmed text is a line of 80 dashes, then
// the rest of the text with each line ending in CR LF; a Ctrl-Z and every
// byte after it are carried over unchanged.
//
// A last line without its LF may be a line the BBS is half way through
// writing (a header whose date is still to come, say): it and everything
// after the last line end are carried over exactly as they are, with no
// line end added, so that the rest the BBS writes completes the line. A
// header half written stays whatever its stamp would read as now; an
// unfinished line where calls are being dropped (a separator begun, say) is
// carried over alone, without the line of dashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/day_number.h"
#include "common/stamp.h"

namespace vornix::activity {

// The day `days` days before today (1 January 1980 at the earliest): its
// calls from 00:01 on stay.
CalendarDate CutoffDate(const CalendarDate& today, int days);
// The stamp of 00:00:10 on that date: calls before it are old. Call stamps
// carry no seconds, so a call at 00:00 on the cutoff date is old.
PackedStamp CutoffStamp(const CalendarDate& cutoff);

// Where the kept part of a log starts.
struct KeptStart {
  enum Kind {
    kNothing,  // no call stays and there is no Ctrl-Z: the trimmed text is empty
    kCall,     // offset is the first byte of the header line of the first call that stays
    kTextEnd,  // no call stays; offset is the Ctrl-Z that ends the text
    kTail,     // no call stays; offset is the unfinished last line, carried over as it is
  };
  Kind kind = kNothing;
  int64_t offset = 0;
  bool operator==(const KeptStart&) const = default;
};

// Finds the KeptStart of a log fed in pieces. Memory: one line's first 128
// bytes.
class KeptCallFinder {
 public:
  explicit KeptCallFinder(PackedStamp cutoff) : cutoff_(cutoff) {}
  // Feeds the bytes that follow those fed before. True once the start is
  // known; feed nothing more then.
  bool Feed(std::string_view bytes);
  // The start, after Feed returned true or all of the log was fed.
  KeptStart Finish();

 private:
  enum class State { kToSeparator, kHeaderNext, kDone };
  // The line that began at lineStart_ has ended (at a LF, a Ctrl-Z or the end).
  void EndLine();
  PackedStamp cutoff_;
  State state_ = State::kToSeparator;
  KeptStart result_;
  int64_t offset_ = 0;     // bytes fed so far
  int64_t lineStart_ = 0;  // offset of the line in progress
  int64_t lineLength_ = 0;
  std::string head_;  // the line's first bytes, only while a header is read
};

// Turns the bytes of a log from a KeptStart on into the trimmed text.
class TrimmedTextEncoder {
 public:
  explicit TrimmedTextEncoder(KeptStart start);
  // The trimmed text's bytes for the log bytes that follow those fed before
  // (the first fed byte is the one at start.offset), appended to out.
  void Feed(std::string_view bytes, std::string& out);
  // The end of the trimmed text. A last line without its LF is left as it
  // is: the BBS may be writing the rest of it.
  void Finish(std::string& out);

 private:
  bool raw_;  // after a Ctrl-Z: bytes go over as they are
  bool lastWasCr_ = false;
  bool begun_ = false;
  KeptStart start_;
};

// The whole trimmed text of a log held in memory (tests and small logs).
std::string TrimmedText(std::string_view log, PackedStamp cutoff);

}  // namespace vornix::activity
