#include "generator/activity/trim/trim_text.h"

#include <algorithm>
#include <cstring>

#include "generator/activity/scan/log_line.h"

namespace vornix::activity {

namespace {

constexpr char kCtrlZ = '\x1A';
// Header stamps are read from the line cut to the reader's capacity.
constexpr size_t kStampCapacity = 127;

const char* Find(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, size_t(to - from)));
}

}  // namespace

CalendarDate CutoffDate(const CalendarDate& today, int days) {
  return DateOfDay(DayNumber(today) - days);
}

PackedStamp CutoffStamp(const CalendarDate& cutoff) {
  return PackStamp(DateTime{cutoff.Year, cutoff.Month, cutoff.Day, 0, 0, 10});
}

bool KeptCallFinder::Feed(std::string_view bytes) {
  if (state_ == State::kDone) return true;
  const char* at = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  const char* z = Find(at, end, kCtrlZ);
  const char* textEnd = z ? z : end;
  while (at < textEnd) {
    const char* lf = Find(at, textEnd, '\n');
    const char* stop = lf ? lf : textEnd;
    // A separator is told by its first byte, a header by its first 128.
    const size_t keep = state_ == State::kHeaderNext ? kStampCapacity + 1 : 1;
    if (head_.size() < keep) head_.append(at, std::min(size_t(stop - at), keep - head_.size()));
    lineLength_ += stop - at;
    offset_ += stop - at;
    at = stop;
    if (!lf) break;
    ++at;
    ++offset_;
    EndLine();
    if (state_ == State::kDone) return true;
    lineStart_ = offset_;
  }
  if (!z) return false;
  // The Ctrl-Z ends the text; a line begun before it is a line.
  if (lineLength_ > 0) EndLine();
  if (state_ != State::kDone) result_ = KeptStart{KeptStart::kTextEnd, offset_};
  state_ = State::kDone;
  return true;
}

void KeptCallFinder::EndLine() {
  if (state_ == State::kToSeparator) {
    if (!head_.empty() && IsSeparatorLine(head_)) state_ = State::kHeaderNext;
  } else if (state_ == State::kHeaderNext) {
    std::string_view line = head_;
    // A CR that ends a line belongs to the line end; a longer line is cut.
    if (lineLength_ <= int64_t(kStampCapacity)) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    } else {
      line = line.substr(0, kStampCapacity);
    }
    if (StampBefore(ParseStamp(line), cutoff_)) {
      state_ = State::kToSeparator;
    } else {
      result_ = KeptStart{KeptStart::kCall, lineStart_};
      state_ = State::kDone;
    }
  }
  head_.clear();
  lineLength_ = 0;
}

KeptStart KeptCallFinder::Finish() {
  if (state_ != State::kDone && lineLength_ > 0) {
    // A last line without its LF may still be being written: a header stays
    // with its call whatever its stamp reads as now; any other line goes over
    // alone, as it is.
    result_ =
        KeptStart{state_ == State::kHeaderNext ? KeptStart::kCall : KeptStart::kTail, lineStart_};
  }
  state_ = State::kDone;
  return result_;
}

TrimmedTextEncoder::TrimmedTextEncoder(KeptStart start)
    : raw_(start.kind == KeptStart::kTextEnd), start_(start) {}

void TrimmedTextEncoder::Feed(std::string_view bytes, std::string& out) {
  if (start_.kind == KeptStart::kNothing) return;
  if (!begun_) {
    begun_ = true;
    if (start_.kind == KeptStart::kCall) out.append(std::string(80, '-')).append("\r\n");
  }
  const char* at = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  if (!raw_) {
    const char* z = Find(at, end, kCtrlZ);
    const char* textEnd = z ? z : end;
    while (at < textEnd) {
      const char* lf = Find(at, textEnd, '\n');
      const char* stop = lf ? lf : textEnd;
      if (stop > at) {
        out.append(at, size_t(stop - at));
        lastWasCr_ = stop[-1] == '\r';
      }
      at = stop;
      if (!lf) break;
      // Every line ends in CR LF.
      if (!lastWasCr_) out.push_back('\r');
      out.push_back('\n');
      ++at;
      lastWasCr_ = false;
    }
    if (!z) return;
    raw_ = true;
  }
  out.append(at, size_t(end - at));
}

void TrimmedTextEncoder::Finish(std::string& out) {
  if (start_.kind == KeptStart::kNothing) return;
  // The bytes after the last LF went over as they are: no line end is added.
  if (!begun_) Feed({}, out);
}

std::string TrimmedText(std::string_view log, PackedStamp cutoff) {
  KeptCallFinder finder(cutoff);
  finder.Feed(log);
  KeptStart start = finder.Finish();
  TrimmedTextEncoder encoder(start);
  std::string out;
  encoder.Feed(log.substr(size_t(std::min<int64_t>(start.offset, int64_t(log.size())))), out);
  encoder.Finish(out);
  return out;
}

}  // namespace vornix::activity
