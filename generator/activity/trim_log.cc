#include "generator/activity/trim_log.h"

#include <algorithm>

#include "common/day_number.h"
#include "generator/activity/log_line.h"
#include "platform/file.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"

namespace vornix::activity {

namespace {

// Replaces the characters of name from 1-based position `from` on; positions
// before the start of the name are left out.
std::string ReplaceAt(std::string_view name, int64_t from, std::string_view with) {
  std::string out(name);
  for (size_t i = 0; i < with.size(); ++i) {
    int64_t at = from - 1 + int64_t(i);
    if (at >= 0 && at < int64_t(out.size())) out[size_t(at)] = with[i];
  }
  return out;
}

// Stamps are read from the header as the log reader sees it: cut to 127.
PackedStamp HeaderStamp(std::string_view header) {
  return ParseStamp(header.substr(0, std::min(header.size(), TextReader::kLineCapacity)));
}

// Reads lines up to and including the next separator, or to the end, into line.
void DropThroughSeparator(TextReader& log, std::string& line) {
  while (!log.AtEnd()) {
    log.ReadWholeLineInto(line);
    if (IsSeparatorLine(line)) return;
  }
}

// Writes the calls of the log that are not older than cutoff into out. Lines
// are carried over whole, however long.
void CopyKeptCalls(TextReader& log, PackedStamp cutoff, TextWriter& out) {
  std::string line;  // one buffer for every line read
  DropThroughSeparator(log, line);
  while (!log.AtEnd()) {
    log.ReadWholeLineInto(line);  // a call's header
    if (StampBefore(HeaderStamp(line), cutoff)) {
      DropThroughSeparator(log, line);
      continue;
    }
    // The first call that stays: from here on everything is kept as it is.
    out.Line(std::string(80, '-'));
    out.Line(line);
    while (!log.AtEnd()) {
      log.ReadWholeLineInto(line);
      out.Line(line);
    }
    return;
  }
}

}  // namespace

std::string TrimName(std::string_view logName) {
  return ReplaceAt(logName, int64_t(logName.size()) - 6, "VRX");
}

std::string SwapName(std::string_view logName) {
  return ReplaceAt(logName, int64_t(logName.size()) - 2, "TMP");
}

CalendarDate CutoffDate(const CalendarDate& today, int days) {
  return DateOfDay(DayNumber(today) - days);
}

PackedStamp CutoffStamp(const CalendarDate& cutoff) {
  return PackStamp(DateTime{cutoff.Year, cutoff.Month, cutoff.Day, 0, 0, 10});
}

void TrimLog(Env& env, const std::string& logName, int days, bool backup, const CalendarDate& today,
             Screen& screen) {
  const std::string trimName = TrimName(logName);
  const std::string swapName = SwapName(logName);

  // The log is only read here: a failure while the trimmed text is written
  // leaves it as it was.
  TextReader log(env.Open(logName, Access::kRead));
  TextWriter trimmed(env.Create(trimName));
  const CalendarDate cutoff = CutoffDate(today, days);
  screen.InfoLine("Trimming to " + DateText(cutoff));
  CopyKeptCalls(log, CutoffStamp(cutoff), trimmed);
  log.Close();
  trimmed.Close();

  // A swap file left over from an earlier stop is in the way of the rename.
  if (env.CanOpenForReading(swapName)) env.Erase(swapName);
  env.Rename(trimName, swapName);
  // The untrimmed log moves aside under the trim name (the backup) before the
  // trimmed text takes its place; without backup it is erased only after that,
  // so a stop at any step leaves both texts under one of the three names.
  env.Rename(logName, trimName);
  env.Rename(swapName, logName);
  if (!backup) env.Erase(trimName);
}

}  // namespace vornix::activity
