/*
 * Turns a trim note into text of one fixed length and back again. Encoding pads each number with
 * zeros to 20 digits, so a note with new values covers exactly the bytes of the one before.
 * Decoding splits the text at its CR LFs, then checks title, field names and digits; one failed
 * check gives nothing, so a caller never gets a half-filled note.
 */
#include "generator/activity/trim_note.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace vornix {

namespace {

constexpr std::string_view kTitle = "VORNIX TRIM NOTE 1";

std::string Digits(uint64_t value) {
  // The largest uint64_t, 18446744073709551615, has 20 digits, so the width never grows and the
  // NUL still fits.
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
    // A product that wrapped no longer divides back: for 18446744073709551616 the last step gives
    // 0, and 0 / 10 is not 1844674407370955161.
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
  text += std::string("\r\nbackup ") + (note.backup ? "1" : "0") + "\r\n";
  return text;
}

std::optional<TrimNote> DecodeTrimNote(std::string_view bytes) {
  std::vector<std::string_view> lines = Lines(bytes);
  if (lines.size() != 5 || lines[0] != kTitle) return std::nullopt;
  auto field = [](std::string_view line, std::string_view name) -> std::optional<std::string_view> {
    if (line.substr(0, name.size()) != name) return std::nullopt;
    return line.substr(name.size());
  };
  auto old = field(lines[1], "old ");
  auto copied = field(lines[2], "copied ");
  auto newSize = field(lines[3], "new ");
  auto backup = field(lines[4], "backup ");
  // 41 is 20 digits, a space and 20 digits; the size is tested first so that index 20 exists.
  if (!old || !copied || !newSize || !backup || old->size() != 41 || (*old)[20] != ' ') {
    return std::nullopt;
  }
  auto dev = ReadDigits(old->substr(0, 20));
  auto ino = ReadDigits(old->substr(21));
  auto copiedValue = ReadDigits(*copied);
  auto newValue = ReadDigits(*newSize);
  if (!dev || !ino || !copiedValue || !newValue || (*backup != "0" && *backup != "1")) {
    return std::nullopt;
  }
  // Both are held as int64_t, where a larger value would turn negative.
  if (*copiedValue > uint64_t(INT64_MAX) || *newValue > uint64_t(INT64_MAX)) return std::nullopt;
  TrimNote note;
  note.old = FileId{dev_t(*dev), ino_t(*ino)};
  note.copied = int64_t(*copiedValue);
  note.newSize = int64_t(*newValue);
  note.backup = *backup == "1";
  return note;
}

}  // namespace vornix
