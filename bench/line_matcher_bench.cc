// Looking for the search texts in log lines: the one-pass LineMatcher against
// one substring search per text, on the lines of a sample node log with the
// sample search tables. Every variant produces the same ContentMatches (or
// header mask), so they do the same work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "generator/activity/scan/line_matcher.h"

namespace vornix::bench {
namespace {

using activity::ContentMatches;
using activity::LineMatcher;
using activity::MultiSearch;

constexpr size_t npos = std::string_view::npos;

// The lines lie one after the other in one block of text, as in the log
// reader's buffer.
struct Lines {
  // The views in headers and content point into this string, so it must not grow or be replaced
  // once they have been cut.
  std::string text;
  std::vector<std::string_view> headers;
  std::vector<std::string_view> content;
  int64_t headerBytes = 0;
  int64_t contentBytes = 0;
};

// Builds the sample on first use and keeps it for the rest of the run, so the benchmarks all match
// the same lines and pay for the set-up only once.
const Lines& SampleLines() {
  static const Lines lines = [] {
    Lines l;
    const std::vector<LogCall> calls = SampleCalls(1, 20000, 30);
    for (const LogCall& call : calls) {
      // The whole text is put together before the first view is cut: an append may move the
      // string's storage, which would leave earlier views dangling.
      l.text += call.header;
      for (const std::string& line : call.lines) l.text += line;
    }
    size_t at = 0;
    // Cuts the next line.size() bytes off the text. It uses only the length of its argument, so
    // the calls must follow the order of the appends above: each header, then that call's lines.
    auto next = [&](const std::string& line) {
      std::string_view view = std::string_view(l.text).substr(at, line.size());
      at += line.size();
      return view;
    };
    for (const LogCall& call : calls) {
      l.headerBytes += int64_t(call.header.size());
      l.headers.push_back(next(call.header));
      for (const std::string& line : call.lines) {
        l.contentBytes += int64_t(line.size());
        l.content.push_back(next(line));
      }
    }
    return l;
  }();
  return lines;
}

// One find per text, as plainly as it can be written.
ContentMatches PlainSearches(std::string_view line, const SearchData& search) {
  ContentMatches m;
  m.newUser = line.find("New user added") != npos;
  // The position itself is kept, with npos standing for a line without the text.
  m.cpsAt = line.find("(CPS =");
  for (int k = 0; k < kProtocolEntries; ++k) {
    std::string_view t = search.ProtocolSearch[k].view();
    // An empty table entry has to be skipped, because find of an empty text succeeds at position 0
    // and would set bit k for every line.
    if (!t.empty() && line.find(t) != npos) m.protocols |= uint32_t(1) << k;
  }
  for (int k = 0; k < kActivityEntries; ++k) {
    std::string_view t = search.ActivitySearch[k].view();
    if (!t.empty() && line.find(t) != npos) m.activities |= uint32_t(1) << k;
  }
  return m;
}

// The searches of today's ParseLogLine: one find per text, skipped when the
// text's first or last byte is missing from a 64-bit summary of the line.
class ByteSet {
 public:
  explicit ByteSet(std::string_view text) {
    for (char c : text) bits_ |= Bit(c);
  }
  bool MayHave(char c) const { return (bits_ & Bit(c)) != 0; }

 private:
  // Bytes equal in their low six bits share a bit: '(' is 40 and 'h' is 104, and 104 & 63 is 40
  // too. MayHave can thus be true for a byte the line lacks, but never false for one it has.
  static uint64_t Bit(char c) { return uint64_t(1) << (uint8_t(c) & 63); }
  uint64_t bits_ = 0;
};

// The part must not be empty, since front() and back() need a byte; the table loops test for that
// first. The summary can only rule a text out, so a pass is still settled by find.
bool Occurs(std::string_view line, const ByteSet& bytes, std::string_view part) {
  return bytes.MayHave(part.front()) && bytes.MayHave(part.back()) && line.find(part) != npos;
}

ContentMatches FilteredSearches(std::string_view line, const SearchData& search) {
  ContentMatches m;
  const ByteSet bytes(line);
  m.newUser = Occurs(line, bytes, "New user added");
  // Occurs gives only yes or no, so a line with a CPS report is searched a second time for the
  // position.
  m.cpsAt = Occurs(line, bytes, "(CPS =") ? line.find("(CPS =") : npos;
  for (int k = 0; k < kProtocolEntries; ++k) {
    std::string_view t = search.ProtocolSearch[k].view();
    if (!t.empty() && Occurs(line, bytes, t)) m.protocols |= uint32_t(1) << k;
  }
  for (int k = 0; k < kActivityEntries; ++k) {
    std::string_view t = search.ActivitySearch[k].view();
    if (!t.empty() && Occurs(line, bytes, t)) m.activities |= uint32_t(1) << k;
  }
  return m;
}

// One iteration matches every content line once, so the item and byte rates are per line and per
// byte of line text.
template <typename Match>
void RunContent(benchmark::State& state, Match match) {
  const Lines& lines = SampleLines();
  for (auto _ : state) {
    for (std::string_view line : lines.content) {
      ContentMatches m = match(line);
      benchmark::DoNotOptimize(m);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(lines.content.size()));
  state.SetBytesProcessed(state.iterations() * lines.contentBytes);
}

void BM_ContentPlainSearches(benchmark::State& state) {
  const SearchData search = BenchSearchData();
  RunContent(state, [&](std::string_view line) { return PlainSearches(line, search); });
}
BENCHMARK(BM_ContentPlainSearches);

void BM_ContentFilteredSearches(benchmark::State& state) {
  const SearchData search = BenchSearchData();
  RunContent(state, [&](std::string_view line) { return FilteredSearches(line, search); });
}
BENCHMARK(BM_ContentFilteredSearches);

void BM_ContentLineMatcher(benchmark::State& state) {
  // Built ahead of the timed loop, so the cost of preparing the matcher is not in the result.
  const LineMatcher matcher(BenchSearchData());
  RunContent(state, [&](std::string_view line) { return matcher.MatchContent(line); });
}
BENCHMARK(BM_ContentLineMatcher);

// The same search without SIMD, as on a processor without SSSE3.
void BM_ContentLineMatcherPortable(benchmark::State& state) {
  const SearchData search = BenchSearchData();
  // A text's index here is its bit in the result: 0 the new-user mark, 1 the CPS report, 2 to 8
  // the seven protocols, 9 to 25 the seventeen activities. Empty entries are added as well, as
  // leaving one out would shift the bits of those after it.
  std::vector<std::string_view> texts = {"New user added", "(CPS ="};
  for (const auto& t : search.ProtocolSearch) texts.push_back(t.view());
  for (const auto& t : search.ActivitySearch) texts.push_back(t.view());
  // The 1 is the index of "(CPS =", the text whose position comes back in trackedAt.
  const MultiSearch multi(texts, 1);
  RunContent(state, [&](std::string_view line) {
    MultiSearch::Result r = multi.FindPortable(line);
    ContentMatches m;
    m.newUser = r.entries & 1;
    m.cpsAt = r.trackedAt;
    // Protocol 3 is text 5, so its bit 5 moves down to bit 3; the mask cuts off the activities,
    // which would otherwise follow from bit 7 on.
    m.protocols = (r.entries >> 2) & 0x7F;
    m.activities = r.entries >> 9;
    return m;
  });
}
BENCHMARK(BM_ContentLineMatcherPortable);

template <typename Match>
void RunHeaders(benchmark::State& state, Match match) {
  const Lines& lines = SampleLines();
  for (auto _ : state) {
    for (std::string_view line : lines.headers) benchmark::DoNotOptimize(match(line));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(lines.headers.size()));
  state.SetBytesProcessed(state.iterations() * lines.headerBytes);
}

void BM_HeaderPlainSearches(benchmark::State& state) {
  const SearchData search = BenchSearchData();
  RunHeaders(state, [&](std::string_view line) {
    // Bit i stands for speed entry i, and the loop doesn't stop at the first hit, so a header
    // holding several of the texts gets several bits.
    uint32_t found = 0;
    for (int i = 0; i < kBaudEntries; ++i) {
      std::string_view t = search.BaudOutput[i].view();
      if (!t.empty() && line.find(t) != npos) found |= uint32_t(1) << i;
    }
    return found;
  });
}
BENCHMARK(BM_HeaderPlainSearches);

void BM_HeaderLineMatcher(benchmark::State& state) {
  const LineMatcher matcher(BenchSearchData());
  RunHeaders(state, [&](std::string_view line) { return matcher.MatchHeader(line); });
}
BENCHMARK(BM_HeaderLineMatcher);

}  // namespace
}  // namespace vornix::bench
