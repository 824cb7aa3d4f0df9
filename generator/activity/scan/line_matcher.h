// Finding every search text of the run's tables in a log line in one pass,
// instead of one substring search per text.
//
// A position of the line is a candidate for a text when the line's three
// bytes there match the text's first three (for a shorter text, its bytes
// and anything after them). Three 256-entry tables give, for each byte, the
// texts that allow it at that offset; ANDing the three masks of a position
// leaves the candidates, which are then compared whole. Most positions of a
// log line have no candidate at all.
//
// On x86 processors with SSSE3 (checked at run time), 16 positions at a
// time are first sifted with nibble tables: the texts are put in 8 groups,
// and a byte shuffle gives, for each of the 16 bytes, the groups whose texts
// may have its low (and its high) nibble at offset 0, 1 or 2. Only the few
// positions left are then looked at with the tables above. Elsewhere, and
// when the processor lacks SSSE3, the tables are applied byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/search_data.h"

namespace vornix::activity {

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
  // The same without SIMD, as on a processor without SSSE3.
  Result FindPortable(std::string_view line) const;
  // Whether Find uses the SSSE3 sifting on this processor.
  bool UsesSimd() const { return simd_; }

 private:
  // A distinct non-empty text and the entries that have it.
  struct Pattern {
    std::array<char, kMaxTextSize> bytes{};
    size_t size = 0;
    uint32_t entries = 0;
  };

  static constexpr size_t kFiltered = 3;  // bytes the tables look at
  static constexpr size_t kGroups = 8;    // of the SIMD sifting: one per bit of a byte

  // The patterns that may start at position i of s[0, n), from the tables.
  uint32_t Candidates(const uint8_t* s, size_t n, size_t i) const;
  // The same where i + kFiltered <= n.
  uint32_t WholeCandidates(const uint8_t* s, size_t i) const;
  // Adds to found each of the candidates that occurs at position i.
  void Confirm(std::string_view line, size_t i, uint32_t candidates, uint32_t& found,
               Result& result) const;
  Result Finish(uint32_t found, Result result) const;
  Result FindSsse3(std::string_view line) const;  // built on x86 only

  // Bit p of allowed_[j][b]: byte b may stand at offset j of pattern p (it
  // is p's byte there, or p is shorter than j + 1).
  std::array<std::array<uint32_t, 256>, kFiltered> allowed_{};
  // Bit p of shorter_[j]: pattern p is at most j bytes long (it fits where
  // only j bytes of the line are left).
  std::array<uint32_t, kFiltered> shorter_{};
  std::vector<Pattern> patterns_;
  uint32_t allPatterns_ = 0;
  int trackedPattern_ = -1;  // index into patterns_, or -1

  // Bit g of lowNibble_[j][v] (highNibble_[j][v]): a pattern of group g may
  // have a byte whose low (high) nibble is v at offset j.
  alignas(16) std::array<std::array<uint8_t, 16>, kFiltered> lowNibble_{};
  alignas(16) std::array<std::array<uint8_t, 16>, kFiltered> highNibble_{};
  bool simd_ = false;
};

// What a content line of a call contains.
struct ContentMatches {
  bool newUser = false;                   // "New user added"
  size_t cpsAt = std::string_view::npos;  // 0-based position of the first "(CPS ="
  uint32_t protocols = 0;                 // bit k: ProtocolSearch[k] occurs
  uint32_t activities = 0;                // bit k: ActivitySearch[k] occurs
};

// The searches of the header and content lines of a node log, built once per
// run from the search tables; the lines as the log reader gives them (cut to
// 127 bytes), though any line will do.
class LineMatcher {
 public:
  explicit LineMatcher(const SearchData& search);

  // Bit i: BaudOutput[i] occurs in the header line. Each entry found counts
  // a call; the highest bit set is the last entry found, the call's speed.
  uint32_t MatchHeader(std::string_view line) const;
  ContentMatches MatchContent(std::string_view line) const;

 private:
  MultiSearch header_;
  MultiSearch content_;
};

}  // namespace vornix::activity
