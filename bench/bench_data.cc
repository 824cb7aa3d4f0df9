/*
 * Builds the benchmarks' inputs from the sample generators: a node log either cut into calls in
 * memory or written to a file, plus file records, users and search tables. Plan turns node, calls
 * and days into one generator plan for both log paths, so equal arguments ask for the same log
 * either way. The seed and BenchNow are fixed, so the inputs don't shift with the machine's clock.
 */
#include "bench/bench_data.h"

#include <cstdlib>
#include <string_view>

#include "tools/sample/activity_log.h"
#include "tools/sample/bbs_files.h"
#include "tools/sample/sample_config.h"
#include "tools/sample/sample_sink.h"

namespace vornix::bench {

namespace {

constexpr uint64_t kSeed = 1;

sample::NodeLogPlan Plan(int node, int64_t calls, int days) {
  const DateTime now = BenchNow();
  sample::NodeLogPlan plan;
  plan.seed = kSeed;
  plan.node = node;
  plan.calls = calls;
  plan.minutes = int64_t(days) * 1440;
  plan.lastMinute = SerialDay(now.Year, now.Month, now.Day) * 1440 + now.Hour * 60 + now.Minute;
  plan.users = 100000;
  plan.files = 100000;
  return plan;
}

}  // namespace

DateTime BenchNow() {
  return DateTime{2026, 12, 22, 8, 0, 0};
}

std::vector<LogCall> SampleCalls(int node, int64_t calls, int days) {
  sample::StringSink sink;
  sample::WriteNodeLog(sink, Plan(node, calls, days));
  std::string_view text = sink.text();

  std::vector<LogCall> out;
  bool afterSeparator = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline gives npos; end + 1 would then wrap to 0 and the loop would
    // never finish.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A dash line only arms the flag, so several in a row act as one. Lines ahead of the first
    // header are dropped.
    if (!line.empty() && line[0] == '-') {
      afterSeparator = true;
    } else if (afterSeparator) {
      out.push_back(LogCall{std::string(line), {}});
      afterSeparator = false;
    } else if (!out.empty()) {
      out.back().lines.emplace_back(line);
    }
  }
  return out;
}

SearchData BenchSearchData() {
  return sample::SampleSearchData();
}

std::vector<std::string> SampleFileRecords(uint64_t files, int areas) {
  std::vector<std::string> records;
  records.reserve(files);
  for (uint64_t number = 1; number <= files; ++number)
    records.push_back(sample::FileRecordAt(kSeed, number, files, areas));
  return records;
}

void WriteSampleUsers(const std::string& path, uint64_t users) {
  HostEnv env;
  sample::FileSink sink(env, path);
  sample::WriteUsers(sink, kSeed, users, BenchNow());
  sink.Close();
}

void WriteSampleLog(const std::string& path, int node, int64_t calls, int days) {
  HostEnv env;
  sample::FileSink sink(env, path);
  sample::WriteNodeLog(sink, Plan(node, calls, days));
  sink.Close();
}

}  // namespace vornix::bench
