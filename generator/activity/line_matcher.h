// Finding every search text of the run's tables in a log line in one pass,
// instead of one substring search per text.
//
// A position of the line is a candidate for a text when the line's three
// bytes there match the text's first three (for a shorter text, its bytes
// and anything after them). Three 256-entry tables give, for each byte, the
// texts that allow it at that offset; ANDing the three masks of a position
// leaves the candidates, which are then compared whole. Most positions of a
// log line have no candidate at all, so the scan is three table loads per
// byte and hardly ever a comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/search_data.h"

namespace vornix {

// Up to 32 search texts ("entries"), looked for in a line all at once.
// Exactly what `line.find(text) != npos` says for each entry, with an empty
// text never matching: every entry that occurs is found, several may, and
// entries with identical texts occur together.
class MultiSearch {
 public:
  static constexpr size_t kMaxEntries = 32;
  static constexpr size_t kMaxTextSize = 24;
  static constexpr size_t kNoEntry = SIZE_MAX;

  struct Result {
    uint32_t entries = 0;                       // bit i: entry i occurs
    size_t trackedAt = std::string_view::npos;  // first position of the tracked entry
  };

  // REQUIRES: texts.size() <= kMaxEntries, each text at most kMaxTextSize
  // bytes, tracked < texts.size() or kNoEntry.
  explicit MultiSearch(std::span<const std::string_view> texts, size_t tracked = kNoEntry);

  // Any line, of any length and any bytes.
  Result Find(std::string_view line) const;

 private:
  // A distinct non-empty text: its bytes in three words, the words' masks
  // of the bytes that count, and the entries that have it.
  struct Pattern {
    std::array<uint64_t, 3> words{};
    std::array<uint64_t, 3> masks{};
    size_t size = 0;
    uint32_t entries = 0;
  };

  // REQUIRES: s has readable bytes up to s + n + kPadding.
  Result Scan(const uint8_t* s, size_t n) const;

  static constexpr size_t kPadding = kMaxTextSize;

  std::array<std::array<uint32_t, 256>, 3> allowed_{};  // [offset][byte] -> patterns
  std::vector<Pattern> patterns_;
  uint32_t allPatterns_ = 0;
  int trackedPattern_ = -1;  // index into patterns_, or -1
};

// What a content line of a call contains.
struct ContentMatches {
  bool newUser = false;                   // "New user added"
  size_t cpsAt = std::string_view::npos;  // 0-based position of the first "(CPS ="
  uint32_t protocols = 0;                 // bit k: ProtocolSearch[k] occurs
  uint32_t activities = 0;                // bit k: ActivitySearch[k] occurs
};

// The searches of the header and content lines of a node log, built once per
// run from the search tables.
class LineMatcher {
 public:
  explicit LineMatcher(const SearchData& search);

  // Bit i: BaudOutput[i] occurs in the header line.
  uint32_t MatchHeader(std::string_view line) const;
  ContentMatches MatchContent(std::string_view line) const;

 private:
  MultiSearch header_;
  MultiSearch content_;
};

}  // namespace vornix
