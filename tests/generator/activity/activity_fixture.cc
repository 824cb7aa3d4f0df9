/*
 * Sets up a small BBS in a temporary directory, runs the activity module on it and reads the
 * results back. A test writes the configuration and the logs first, because Run opens the
 * configuration file and takes the search tables from it. Run turns the options into a job,
 * processes the logs and returns the lines the screen observer gathered. Record and WhoCalledRows
 * then look at the files on disk, so they show what was really written.
 */
#include "tests/generator/activity/activity_fixture.h"

#include <memory>

#include "common/config_record.h"
#include "common/text.h"
#include "generator/activity/process_activity_logs.h"
#include "generator/activity/scan/log_read_ahead.h"
#include "platform/config_file.h"
#include "tests/support/bbs_fixture.h"

namespace vornix::testing {

using activity::ActivityJob;
using activity::ProcessActivityLogs;

PackedStamp Stamp(int year, int month, int day, int hour, int minute) {
  return PackStamp(DateTime{year, month, day, hour, minute, 0});
}

SearchData TestSearch() {
  SearchData s;
  s.BaudOutput[0].Set("2400");
  s.BaudOutput[1].Set("14400");
  s.BaudOutput[2].Set("14.4K");
  s.ProtocolSearch[0].Set("Zmodem");
  s.ProtocolSearch[1].Set("Ymodem");
  s.ActivitySearch[0].Set("Read message");
  s.ActivitySearch[1].Set("Zmodem");
  return s;
}

std::string LogText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The node in brackets is 1 whichever log the line goes to. The date is copied unchecked, so a
// test can pass a form that cannot be dated, such as 12/21/2026.
std::string Header(const std::string& time, const std::string& name, const std::string& from,
                   const std::string& baud, const std::string& date) {
  return time + " " + name + " [1] - " + from + " at " + baud + " bps on " + date;
}

ActivityBbs::ActivityBbs() : search(TestSearch()) {}

void ActivityBbs::WriteConfig(int lastNode, const std::map<int, NodeStats>& records, long size) {
  ConfigRecord main = ConfigRecord::Decode(std::vector<uint8_t>(2497, 0));
  main.Version = 1034;
  std::vector<NodeStats> nodes(size_t(std::max(lastNode, 0)));
  // Node n goes to element n - 1, so the keys must lie in 1..lastNode.
  for (const auto& [n, record] : records) nodes[size_t(n - 1)] = record;
  std::string bytes = ConfigFileBytes(main, search, nodes);
  // A size beyond the built bytes lengthens the file with zero bytes instead of cutting it.
  if (size >= 0) bytes.resize(size_t(size));
  dir.Write("VORNIXNT.CFG", bytes);
}

// A given name replaces the default one, and node then plays no part. Node 1 without a name writes
// Activity.001.
void ActivityBbs::WriteLog(int node, const std::string& text, const std::string& name) {
  dir.Write(name.empty() ? "Activity." + PadLeft(node, 3, '0') : name, text);
}

NodeStats ActivityBbs::Record(int node) const {
  std::string bytes = ConfigBytes();
  const size_t at = NodeRecordAt(node);
  std::vector<uint8_t> record;
  // A file that ends inside the record yields only the bytes it has, 100 of the 220 if it stops
  // 100 bytes in. One that ends before the record yields none.
  if (at < bytes.size())
    record.assign(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + 220)));
  return NodeStats::Decode(record);
}

ActivityJob ActivityBbs::Job(const RunOptions& o, ConfigFile& config) const {
  ActivityJob job;
  for (int n : o.nodes) job.Nodes[size_t(n - 1)] = 1;
  // Changes to the search member after WriteConfig do not reach the job.
  job.Search = config.ReadSearchData();
  job.LogDir = LogDir();
  job.BulletinStem = dir / "VRNIX";
  job.WhoYestPath = WhoYestPath();
  job.BarChartPath = BarChartPath();
  job.BarChart = o.barChart;
  job.Scan = o.scan;
  job.Combined = o.combined;
  job.WhoCalled = o.whoCalled;
  job.Backup = o.backup;
  job.TrimDays = o.trimDays;
  return job;
}

std::vector<std::string> ActivityBbs::Run(const RunOptions& o) {
  Screen screen;
  InfoLines info;
  screen.SetObserver(&info);
  const RunContext run{env, o.now};
  ConfigFile config = ConfigFile::Open(env, ConfigName(), Access::kReadWrite, ConfigLock::kNone);
  const ActivityJob job = Job(o, config);
  // As the run does it: the logs read ahead when there are threads for it.
  const std::unique_ptr<activity::LogReadAhead> ahead =
      activity::StartLogReadAhead(run, config, job);
  ProcessActivityLogs(run, config, job, ahead.get(), screen);
  config.Close();
  return info.lines;
}

std::vector<std::string> ActivityBbs::WhoCalledRows() const {
  std::vector<std::string> rows;
  std::string text = dir.Read("WHOYEST.BBS");
  size_t at = 0;
  while (at < text.size()) {
    // Each line, the last included, must end with CR LF, because the next one is looked for at end
    // + 2.
    size_t end = text.find("\r\n", at);
    std::string line = text.substr(at, end - at);
    // Only lines with @1E@ count as entries. The row is what stands between the first @1E@ and the
    // last @1F@, codes left out: "@1E@Bob@1F@" gives "Bob", 3 characters from position 4.
    size_t start = line.find("@1E@");
    if (start != std::string::npos)
      rows.push_back(line.substr(start + 4, line.rfind("@1F@") - start - 4));
    at = end + 2;
  }
  return rows;
}

}  // namespace vornix::testing
