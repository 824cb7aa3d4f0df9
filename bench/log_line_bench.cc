// Parsing the activity logs: the header line of each call (stamp, speed,
// name and place) and the content lines (new-user mark, CPS reports,
// protocols and activities).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_data.h"
#include "generator/activity/scan/call_block.h"
#include "generator/activity/scan/log_line.h"
#include "platform/file.h"
#include "platform/text_reader.h"
#include "tests/support/temp_dir.h"

namespace vornix::bench {
namespace {

using activity::CallerList;
using activity::kNoBaudEntry;
using activity::LogSearch;
using activity::ParsedHeader;
using activity::ParseHeader;
using activity::ParseLogLine;
using activity::ParseStamp;
using activity::ReadCallBlock;
using activity::SkipPastSeparator;

constexpr int64_t kCalls = 20000;

const std::vector<LogCall>& Calls() {
  static const std::vector<LogCall> calls = SampleCalls(1, kCalls, 30);
  return calls;
}

void BM_ParseStamp(benchmark::State& state) {
  const std::vector<LogCall>& calls = Calls();
  for (auto _ : state) {
    for (const LogCall& call : calls) benchmark::DoNotOptimize(ParseStamp(call.header));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(calls.size()));
}
BENCHMARK(BM_ParseStamp);

void BM_ParseHeader(benchmark::State& state) {
  const std::vector<LogCall>& calls = Calls();
  const LogSearch search(BenchSearchData());
  NodeStats record;
  for (auto _ : state) {
    for (const LogCall& call : calls) {
      ParsedHeader parsed = ParseHeader(call.header, search, record, 7);
      benchmark::DoNotOptimize(parsed);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(calls.size()));
}
BENCHMARK(BM_ParseHeader);

// Content lines evaluated with their call's speed, as the log reader does.
void BM_ParseLogLine(benchmark::State& state) {
  const std::vector<LogCall>& calls = Calls();
  const LogSearch search(BenchSearchData());
  struct Line {
    const std::string* text;
    int baudIndex;
  };
  std::vector<Line> lines;
  NodeStats scratch;
  for (const LogCall& call : calls) {
    int baudIndex = ParseHeader(call.header, search, scratch, 1).BaudIndex;
    if (baudIndex == kNoBaudEntry) continue;  // local calls' lines are not evaluated
    for (const std::string& line : call.lines) lines.push_back(Line{&line, baudIndex});
  }
  NodeStats record;
  char mark = ' ';
  for (auto _ : state) {
    for (const Line& line : lines) ParseLogLine(*line.text, record, search, line.baudIndex, mark);
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(BM_ParseLogLine);

// A whole node log read from a file (kept in the page cache), call block by
// call block, with the callers list filled: the activity scan without its
// bulletins.
void BM_ReadNodeLog(benchmark::State& state) {
  testing::TempDir dir;
  const std::string log = dir / "Activity.001";
  WriteSampleLog(log, 1, state.range(0), 70);
  const LogSearch search(BenchSearchData());
  const int64_t bytes = File::Open(log, Access::kRead).Size();
  for (auto _ : state) {
    NodeStats newCalls;
    CallerList callers;
    TextReader reader(log);
    SkipPastSeparator(reader);
    activity::CallWindow window{0, PackedStamp(0xFFFFFFFFu)};  // no date is in the future
    while (!reader.AtEnd()) ReadCallBlock(reader, search, newCalls, 1, callers, window);
    reader.Close();
    benchmark::DoNotOptimize(callers.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadNodeLog)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornix::bench
