#include "generator/activity/scan/line_matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

// The SSSE3 sifting is built on x86 with GCC or Clang and used where the
// processor has it.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VORNIX_HAVE_SSSE3 1
#else
#define VORNIX_HAVE_SSSE3 0
#endif

#if VORNIX_HAVE_SSSE3
#include <tmmintrin.h>
#endif

namespace vornix::activity {

namespace {

template <typename Word>
Word Load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The n bytes at a and at b are the same; a few loads, no call (the texts
// are short).
inline bool Same(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    for (size_t k = 0; k + 8 < n; k += 8)
      if (Load<uint64_t>(a + k) != Load<uint64_t>(b + k)) return false;
    return Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
  }
  if (n >= 4)
    return Load<uint32_t>(a) == Load<uint32_t>(b) &&
           Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
  for (size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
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
           std::string_view(patterns_[index].bytes.data(), patterns_[index].size) != text)
      ++index;
    if (index == patterns_.size()) {
      Pattern p;
      std::memcpy(p.bytes.data(), text.data(), text.size());
      p.size = text.size();
      patterns_.push_back(p);
    }
    patterns_[index].entries |= uint32_t(1) << entry;
    if (entry == tracked) trackedPattern_ = int(index);
  }

  // The sifting's groups: patterns in order of their first bytes, so that a
  // group's patterns share nibbles and let few other bytes through.
  std::vector<size_t> order(patterns_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::string_view(patterns_[a].bytes.data(), std::min(patterns_[a].size, kFiltered)) <
           std::string_view(patterns_[b].bytes.data(), std::min(patterns_[b].size, kFiltered));
  });
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const size_t index = order[rank];
    const Pattern& p = patterns_[index];
    const uint32_t bit = uint32_t(1) << index;
    const auto group = uint8_t(1u << (rank * kGroups / order.size()));
    allPatterns_ |= bit;
    for (size_t offset = 0; offset < kFiltered; ++offset) {
      if (offset < p.size) {
        const auto byte = uint8_t(p.bytes[offset]);
        allowed_[offset][byte] |= bit;
        lowNibble_[offset][byte & 15] |= group;
        highNibble_[offset][byte >> 4] |= group;
      } else {
        for (uint32_t& patterns : allowed_[offset]) patterns |= bit;
        for (uint8_t& groups : lowNibble_[offset]) groups |= group;
        for (uint8_t& groups : highNibble_[offset]) groups |= group;
        shorter_[offset] |= bit;
      }
    }
  }
#if VORNIX_HAVE_SSSE3
  simd_ = __builtin_cpu_supports("ssse3");
#endif
}

inline uint32_t MultiSearch::WholeCandidates(const uint8_t* s, size_t i) const {
  return allowed_[0][s[i]] & allowed_[1][s[i + 1]] & allowed_[2][s[i + 2]];
}

inline uint32_t MultiSearch::Candidates(const uint8_t* s, size_t n, size_t i) const {
  if (i + kFiltered <= n) return WholeCandidates(s, i);
  // The last positions, where only shorter patterns fit.
  uint32_t candidates = allowed_[0][s[i]] & shorter_[n - i];
  if (i + 1 < n) candidates &= allowed_[1][s[i + 1]];
  return candidates;
}

// The candidates at position i have their first bytes (up to kFiltered)
// there and fit in the line; those longer than that are compared for the
// rest of their bytes.
inline void MultiSearch::Confirm(std::string_view line, size_t i, uint32_t candidates,
                                 uint32_t& found, Result& result) const {
  do {
    const int index = std::countr_zero(candidates);
    candidates &= candidates - 1;
    const Pattern& p = patterns_[size_t(index)];
    if (p.size > kFiltered &&
        (i + p.size > line.size() ||
         !Same(line.data() + i + kFiltered, p.bytes.data() + kFiltered, p.size - kFiltered)))
      continue;
    found |= uint32_t(1) << index;
    if (index == trackedPattern_) result.trackedAt = i;
  } while (candidates != 0);
}

MultiSearch::Result MultiSearch::Finish(uint32_t found, Result result) const {
  for (; found != 0; found &= found - 1)
    result.entries |= patterns_[size_t(std::countr_zero(found))].entries;
  return result;
}

MultiSearch::Result MultiSearch::Find(std::string_view line) const {
#if VORNIX_HAVE_SSSE3
  if (simd_) return FindSsse3(line);
#endif
  return FindPortable(line);
}

MultiSearch::Result MultiSearch::FindPortable(std::string_view line) const {
  const auto* s = reinterpret_cast<const uint8_t*>(line.data());
  const size_t n = line.size();
  Result result;
  uint32_t found = 0;
  size_t i = 0;
  for (; i + kFiltered <= n; ++i) {
    const uint32_t candidates = WholeCandidates(s, i) & ~found;
    if (candidates == 0) [[likely]]
      continue;
    Confirm(line, i, candidates, found, result);
    if (found == allPatterns_) return Finish(found, result);
  }
  for (; i < n; ++i) {
    const uint32_t candidates = Candidates(s, n, i) & ~found;
    if (candidates != 0) Confirm(line, i, candidates, found, result);
  }
  return Finish(found, result);
}

#if VORNIX_HAVE_SSSE3

namespace {

// Bit q: some group may start at byte q of x0, by the nibble tables of
// offsets 0, 1 and 2; x1 and x2 are the bytes from 1 and 2 on.
__attribute__((target("ssse3"))) inline uint32_t Sift(const __m128i* low, const __m128i* high,
                                                      __m128i x0, __m128i x1, __m128i x2) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i x[3] = {x0, x1, x2};
  __m128i groups = _mm_set1_epi8(-1);
  for (size_t j = 0; j < 3; ++j) {
    const __m128i lo = _mm_shuffle_epi8(low[j], _mm_and_si128(x[j], nibble));
    const __m128i hi = _mm_shuffle_epi8(high[j], _mm_and_si128(_mm_srli_epi16(x[j], 4), nibble));
    groups = _mm_and_si128(groups, _mm_and_si128(lo, hi));
  }
  return ~uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(groups, _mm_setzero_si128()))) & 0xFFFF;
}

__attribute__((target("ssse3"))) inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Shuffle controls that move the 8 (or 4) bytes in front of a register up by
// d bytes: 16 - d bytes into kMoveUp8 (kMoveUp4).
alignas(16) constexpr uint8_t kMoveUp8[32] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
alignas(16) constexpr uint8_t kMoveUp4[32] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The n < 16 bytes at s in a register, zeros after them, without reading
// past s + n: two overlapping loads, the second moved into place.
__attribute__((target("ssse3"))) inline __m128i LoadShort(const uint8_t* s, size_t n) {
  if (n >= 8) {
    const __m128i front = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
    const __m128i back = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + n - 8));
    return _mm_or_si128(front, _mm_shuffle_epi8(back, Load16(kMoveUp8 + 16 - (n - 8))));
  }
  if (n >= 4) {
    uint32_t front, back;
    std::memcpy(&front, s, 4);
    std::memcpy(&back, s + n - 4, 4);
    return _mm_or_si128(
        _mm_cvtsi32_si128(int(front)),
        _mm_shuffle_epi8(_mm_cvtsi32_si128(int(back)), Load16(kMoveUp4 + 16 - (n - 4))));
  }
  uint32_t bytes = 0;
  for (size_t k = 0; k < n; ++k) bytes |= uint32_t(s[k]) << (8 * k);
  return _mm_cvtsi32_si128(int(bytes));
}

}  // namespace

__attribute__((target("ssse3"))) MultiSearch::Result MultiSearch::FindSsse3(
    std::string_view line) const {
  const auto* s = reinterpret_cast<const uint8_t*>(line.data());
  const size_t n = line.size();
  Result result;
  uint32_t found = 0;

  __m128i low[kFiltered], high[kFiltered];
  static_assert(kFiltered == 3);
  for (size_t j = 0; j < kFiltered; ++j) {
    low[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(lowNibble_[j].data()));
    high[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(highNibble_[j].data()));
  }
  auto sift = [&](const uint8_t* b) {
    return Sift(low, high, Load16(b), Load16(b + 1), Load16(b + 2));
  };
  auto visit = [&](size_t base, uint32_t positions) {
    for (; positions != 0; positions &= positions - 1) {
      const size_t i = base + size_t(std::countr_zero(positions));
      const uint32_t candidates = WholeCandidates(s, i) & ~found;
      if (candidates != 0) Confirm(line, i, candidates, found, result);
    }
  };

  // Positions below `whole` have all kFiltered bytes in the line; they are
  // sifted 16 at a time, in order, so the tracked entry's first position is
  // the one kept.
  const size_t whole = n >= kFiltered ? n - (kFiltered - 1) : 0;
  size_t p = 0;
  for (; p + 16 <= whole; p += 16) visit(p, sift(s + p));
  if (p < whole) {
    if (whole >= 16) {
      // The last 16 such positions, without those already sifted.
      const size_t last = whole - 16;
      visit(last, sift(s + last) & ~((uint32_t(1) << (p - last)) - 1));
    } else {
      // A short line, in registers: no load may pass its end.
      __m128i x0, x1, x2;
      if (n >= 16) {
        x0 = Load16(s);
        const __m128i rest = _mm_cvtsi32_si128(n > 16 ? s[16] : 0);
        x1 = _mm_alignr_epi8(rest, x0, 1);
        x2 = _mm_alignr_epi8(rest, x0, 2);
      } else {
        x0 = LoadShort(s, n);
        x1 = _mm_srli_si128(x0, 1);
        x2 = _mm_srli_si128(x0, 2);
      }
      visit(0, Sift(low, high, x0, x1, x2) & ((uint32_t(1) << whole) - 1));
    }
  }
  for (size_t i = whole; i < n; ++i) {
    const uint32_t candidates = Candidates(s, n, i) & ~found;
    if (candidates != 0) Confirm(line, i, candidates, found, result);
  }
  return Finish(found, result);
}

#endif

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

std::vector<std::string_view> ContentTexts(const SearchData& search) {
  std::vector<std::string_view> texts = {"New user added", "(CPS ="};
  for (const auto& protocol : search.ProtocolSearch) texts.push_back(protocol.view());
  for (const auto& activity : search.ActivitySearch) texts.push_back(activity.view());
  return texts;
}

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

}  // namespace vornix::activity
