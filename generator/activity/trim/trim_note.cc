/*
 * Turns a trim's progress into a note of fixed length and back, and uses that note to move the old
 * log's late bytes into the new log in steps a later run can resume. The carrying loop settles the
 * old log's size, stores the range it is about to append, appends it, then stores the new copied
 * count. After a stop, the search for the announced piece tells the caller whether to go on past
 * it or to append it again. The copied count is the offset in the old log where the next piece
 * starts.
 */
#include "generator/activity/trim/trim_note.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "platform/log_lease.h"

namespace vornix::activity {

namespace {

constexpr std::string_view kTitle = "VORNIX TRIM NOTE 2";
// Bounds both the pieces written and the piece length the search accepts. If it shrinks, a longer
// piece announced by an earlier run counts as not arrived and is appended again.
constexpr size_t kPiece = 256 * 1024;

// Twenty digits hold the largest 64-bit value, 18446744073709551615, so no value changes the
// note's length.
std::string Digits(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%020llu", static_cast<unsigned long long>(value));
  return text;
}

// Reads exactly 20 decimal digits.
std::optional<uint64_t> ReadDigits(std::string_view text) {
  if (text.size() != 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t next = value * 10 + uint64_t(c - '0');
    // A wrapped product no longer divides back: 18446744073709551616 wraps to 0 at its last digit,
    // and 0 / 10 is not 1844674407370955161.
    if (next / 10 != value) return std::nullopt;
    value = next;
  }
  return value;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return {};  // a line without its end: cut short
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace

std::string EncodeTrimNote(const TrimNote& note) {
  std::string text(kTitle);
  text += "\r\nold " + Digits(uint64_t(note.old.dev)) + " " + Digits(uint64_t(note.old.ino));
  text += "\r\ncopied " + Digits(uint64_t(note.copied));
  text += "\r\nnew " + Digits(uint64_t(note.newSize));
  text += "\r\ncarrying " + Digits(uint64_t(note.carryFrom)) + " " + Digits(uint64_t(note.carryTo));
  text += std::string("\r\nbackup ") + (note.backup ? "1" : "0") + "\r\n";
  return text;
}

std::optional<TrimNote> DecodeTrimNote(std::string_view bytes) {
  std::vector<std::string_view> lines = Lines(bytes);
  if (lines.size() != 6 || lines[0] != kTitle) return std::nullopt;
  auto field = [](std::string_view line, std::string_view name) -> std::optional<std::string_view> {
    if (line.substr(0, name.size()) != name) return std::nullopt;
    return line.substr(name.size());
  };
  auto old = field(lines[1], "old ");
  auto copied = field(lines[2], "copied ");
  auto newSize = field(lines[3], "new ");
  auto carrying = field(lines[4], "carrying ");
  auto backup = field(lines[5], "backup ");
  auto pair =
      [](std::optional<std::string_view> text) -> std::optional<std::pair<uint64_t, uint64_t>> {
    if (!text || text->size() != 41 || (*text)[20] != ' ') return std::nullopt;
    auto first = ReadDigits(text->substr(0, 20));
    auto second = ReadDigits(text->substr(21));
    if (!first || !second) return std::nullopt;
    return std::make_pair(*first, *second);
  };
  auto oldId = pair(old);
  auto carry = pair(carrying);
  if (!oldId || !carry || !copied || !newSize || !backup || (*backup != "0" && *backup != "1")) {
    return std::nullopt;
  }
  std::optional<uint64_t> copiedValue = ReadDigits(*copied);
  std::optional<uint64_t> newValue = ReadDigits(*newSize);
  if (!copiedValue || !newValue) return std::nullopt;
  // Twenty digits can spell values above INT64_MAX, which would become negative offsets in the
  // casts below.
  for (uint64_t value : {*copiedValue, *newValue, carry->first, carry->second}) {
    if (value > uint64_t(INT64_MAX)) return std::nullopt;
  }
  TrimNote note;
  note.old = FileId{dev_t(oldId->first), ino_t(oldId->second)};
  note.copied = int64_t(*copiedValue);
  note.newSize = int64_t(*newValue);
  note.carryFrom = int64_t(carry->first);
  note.carryTo = int64_t(carry->second);
  note.backup = *backup == "1";
  return note;
}

void StoreTrimNote(LiveFile& noteFile, const TrimNote& note) {
  const std::string bytes = EncodeTrimNote(note);
  // Nothing is truncated here: each encoded note is 184 bytes long, so the new one covers the old
  // one whole.
  noteFile.WriteAt(0, bytes.data(), bytes.size());
  noteFile.Sync();
}

int64_t SettledSize(const LiveFile& file) {
  int64_t size = file.Facts().size;
  // Gives up after ten pauses of 2 ms, or sooner when the size stands still, so the result may
  // still end inside a line.
  for (int tries = 0; tries < 10 && size > 0; ++tries) {
    char last = 0;
    if (file.ReadAt(size - 1, &last, 1) == 1 && last == '\n') break;
    PauseFor(std::chrono::milliseconds(2));
    const int64_t now = file.Facts().size;
    if (now == size) break;
    size = now;
  }
  return size;
}

int64_t CarryOldTail(const LiveFile& old, LiveFile& log, LiveFile& noteFile, TrimNote& note) {
  std::vector<char> piece(kPiece);
  int64_t carried = 0;
  while (true) {
    const int64_t size = SettledSize(old);
    if (size <= note.copied) break;
    const size_t got = old.ReadAt(note.copied, piece.data(),
                                  size_t(std::min<int64_t>(size - note.copied, kPiece)));
    if (got == 0) break;
    note.carryFrom = note.copied;
    note.carryTo = note.copied + int64_t(got);
    // Taken before the append, so the piece lands at or past this offset, which is where the
    // search after a stop begins.
    note.newSize = log.Facts().size;
    StoreTrimNote(noteFile, note);
    // One write: appended whole, whoever else appends.
    log.Write(piece.data(), got);
    // Synced before the note counts the piece as copied; otherwise a stop could leave a note
    // claiming bytes the log does not hold. With copied 1000 and an old log of 1300 bytes, 1000 to
    // 1300 is announced, then copied becomes 1300 and the loop ends.
    log.Sync();
    note.copied = note.carryTo;
    note.carryFrom = note.carryTo = 0;
    note.newSize = log.Facts().size;
    StoreTrimNote(noteFile, note);
    carried += int64_t(got);
  }
  return carried;
}

bool AnnouncedPieceArrived(const LiveFile& old, const LiveFile& logReader, const TrimNote& note) {
  const int64_t length = note.carryTo - note.carryFrom;
  if (length <= 0 || length > int64_t(kPiece)) return false;
  std::string pattern(size_t(length), '\0');
  if (old.ReadAt(note.carryFrom, pattern.data(), pattern.size()) != pattern.size()) return false;
  const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
  // A window that keeps the last length - 1 bytes of the previous read, so
  // that a piece across two reads is found.
  std::string window;
  std::vector<char> chunk(kPiece);
  for (int64_t at = note.newSize;;) {
    const size_t got = logReader.ReadAt(at, chunk.data(), chunk.size());
    if (got == 0) return false;
    at += int64_t(got);
    window.append(chunk.data(), got);
    if (std::search(window.begin(), window.end(), searcher) != window.end()) return true;
    // For a piece of 300 bytes, 299 are kept: too few to hold it whole, enough to complete it with
    // the next read.
    if (window.size() >= pattern.size()) window.erase(0, window.size() - (pattern.size() - 1));
  }
}

}  // namespace vornix::activity
