/*
 * Looks for many short texts in a log line in a single pass and reports the hits as bits. The
 * constructor folds equal texts into one pattern and fills the per-byte tables; Find pads a copy
 * of the line and Scan walks it, turning found patterns back into entry bits. LineMatcher runs one
 * such search for header lines and one for content lines, where entry numbers follow the order in
 * which the texts are listed. Searching changes no member.
 */
#include "generator/activity/line_matcher.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vornix {

namespace {

// Lines up to this long are copied into a buffer on the stack (the log
// reader cuts its lines to 127 bytes); longer ones into a string.
constexpr size_t kInlineLine = 256;

// Goes through memcpy because p may have any alignment; eight bytes from p on must be readable.
uint64_t Word(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

}  // namespace

MultiSearch::MultiSearch(std::span<const std::string_view> texts, size_t tracked) {
  if (texts.size() > kMaxEntries) throw std::invalid_argument("too many search texts");
  if (tracked != kNoEntry && tracked >= texts.size())
    throw std::invalid_argument("no such search text");
  for (size_t entry = 0; entry < texts.size(); ++entry) {
    std::string_view text = texts[entry];
    if (text.size() > kMaxTextSize) throw std::invalid_argument("search text too long");
    if (text.empty()) continue;  // an empty text never matches
    size_t index = 0;
    while (index < patterns_.size() &&
           std::string_view(reinterpret_cast<const char*>(&patterns_[index].words),
                            patterns_[index].size) != text)
      ++index;
    // Equal texts share one pattern, so a single hit reports every entry that has the text.
    if (index == patterns_.size()) {
      Pattern p;
      // Bytes past the text keep a zero mask, so the whole-word comparison ignores them.
      std::array<uint8_t, 3 * sizeof(uint64_t)> bytes{}, masks{};
      std::memcpy(bytes.data(), text.data(), text.size());
      std::memset(masks.data(), 0xFF, text.size());
      std::memcpy(p.words.data(), bytes.data(), bytes.size());
      std::memcpy(p.masks.data(), masks.data(), masks.size());
      p.size = text.size();
      patterns_.push_back(p);
    }
    patterns_[index].entries |= uint32_t(1) << entry;
    if (entry == tracked) trackedPattern_ = int(index);
  }

  for (size_t index = 0; index < patterns_.size(); ++index) {
    const Pattern& p = patterns_[index];
    const uint32_t bit = uint32_t(1) << index;
    allPatterns_ |= bit;
    const auto* bytes = reinterpret_cast<const uint8_t*>(p.words.data());
    for (size_t offset = 0; offset < allowed_.size(); ++offset) {
      if (offset < p.size) {
        allowed_[offset][bytes[offset]] |= bit;
      } else {
        // A text that ends before this offset accepts any byte here, the padding included, so a
        // one-byte text can still match at the line's last byte.
        for (uint32_t& patterns : allowed_[offset]) patterns |= bit;
      }
    }
  }
}

MultiSearch::Result MultiSearch::Find(std::string_view line) const {
  const size_t n = line.size();
  if (n <= kInlineLine) {
    // Scan loads 24 bytes from each position; from the last one, n - 1, that reaches s + n + 22,
    // which the padding covers.
    uint8_t buffer[kInlineLine + kPadding];
    std::memcpy(buffer, line.data(), n);
    std::memset(buffer + n, 0, kPadding);
    return Scan(buffer, n);
  }
  std::string copy(line);
  copy.append(kPadding, '\0');
  return Scan(reinterpret_cast<const uint8_t*>(copy.data()), n);
}

MultiSearch::Result MultiSearch::Scan(const uint8_t* s, size_t n) const {
  Result result;
  uint32_t found = 0;
  for (size_t i = 0; i < n; ++i) {
    uint32_t candidates = allowed_[0][s[i]] & allowed_[1][s[i + 1]] & allowed_[2][s[i + 2]];
    // Dropping patterns already found saves comparisons and keeps trackedAt at the first
    // occurrence.
    candidates &= ~found;
    if (candidates == 0) [[likely]]
      continue;
    const uint64_t w0 = Word(s + i), w1 = Word(s + i + 8), w2 = Word(s + i + 16);
    do {
      const int index = std::countr_zero(candidates);
      candidates &= candidates - 1;
      const Pattern& p = patterns_[size_t(index)];
      // Without this, a text ending in zero bytes could match into the padding.
      if (i + p.size > n) continue;
      if ((((w0 ^ p.words[0]) & p.masks[0]) | ((w1 ^ p.words[1]) & p.masks[1]) |
           ((w2 ^ p.words[2]) & p.masks[2])) != 0)
        continue;
      found |= uint32_t(1) << index;
      if (index == trackedPattern_) result.trackedAt = i;
    } while (candidates != 0);
    if (found == allPatterns_) break;
  }
  // Each step takes the lowest found pattern and clears its bit.
  for (; found != 0; found &= found - 1)
    result.entries |= patterns_[size_t(std::countr_zero(found))].entries;
  return result;
}

namespace {

// The content texts' entries: the new-user text, the CPS report, then the
// protocol and activity tables.
constexpr size_t kNewUserEntry = 0;
constexpr size_t kCpsEntry = 1;
constexpr size_t kFirstProtocolEntry = 2;
constexpr size_t kFirstActivityEntry = kFirstProtocolEntry + kProtocolEntries;
static_assert(kFirstActivityEntry + kActivityEntries <= MultiSearch::kMaxEntries);

std::vector<std::string_view> HeaderTexts(const SearchData& search) {
  std::vector<std::string_view> texts;
  for (const auto& baud : search.BaudOutput) texts.push_back(baud.view());
  return texts;
}

// The order must agree with the entry constants above. Empty table texts keep their place, so bit
// k still stands for table entry k.
std::vector<std::string_view> ContentTexts(const SearchData& search) {
  std::vector<std::string_view> texts = {"New user added", "(CPS ="};
  for (const auto& protocol : search.ProtocolSearch) texts.push_back(protocol.view());
  for (const auto& activity : search.ActivitySearch) texts.push_back(activity.view());
  return texts;
}

// Entries 10100 in binary with first 2 and count 3 give 101. count must stay below 32, as a shift
// by the full width is undefined.
uint32_t Bits(uint32_t entries, size_t first, size_t count) {
  return (entries >> first) & ((uint32_t(1) << count) - 1);
}

}  // namespace

LineMatcher::LineMatcher(const SearchData& search)
    : header_(HeaderTexts(search)), content_(ContentTexts(search), kCpsEntry) {}

uint32_t LineMatcher::MatchHeader(std::string_view line) const {
  return header_.Find(line).entries;
}

ContentMatches LineMatcher::MatchContent(std::string_view line) const {
  MultiSearch::Result found = content_.Find(line);
  ContentMatches matches;
  matches.newUser = (found.entries >> kNewUserEntry) & 1;
  matches.cpsAt = found.trackedAt;
  matches.protocols = Bits(found.entries, kFirstProtocolEntry, kProtocolEntries);
  matches.activities = Bits(found.entries, kFirstActivityEntry, kActivityEntries);
  return matches;
}

}  // namespace vornix
