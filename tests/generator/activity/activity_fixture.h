// A small BBS for the activity module: a configuration file built from
// records, activity logs written from lines, and a run of the module.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "generator/activity/activity_job.h"
#include "platform/config_file.h"
#include "platform/screen.h"
#include "tests/support/screen_observer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix::testing {

PackedStamp Stamp(int year, int month, int day, int hour, int minute);

// The search tables the tests use: speeds 2400, 14400 and 14.4K; protocols
// Zmodem and Ymodem; activities "Read message" and "Zmodem".
SearchData TestSearch();

// Lines joined with CR LF after each.
std::string LogText(const std::vector<std::string>& lines);

// A header line: "HH:MM Name [n] - From at Baud bps on MM/DD/YY".
std::string Header(const std::string& time, const std::string& name, const std::string& from,
                   const std::string& baud, const std::string& date);

inline const std::string kSeparator = "------------------------------------------------";

struct RunOptions {
  bool scan = true;
  bool combined = false;
  bool whoCalled = true;
  bool backup = false;
  bool barChart = false;  // written as BARCHART.BBS
  uint8_t trimDays = 0;
  std::vector<int> nodes = {1};
  DateTime now = kTestNow;  // the run's date and time
};

class ActivityBbs {
 public:
  ActivityBbs();

  // Writes the configuration file: main record, search data, and the node
  // records 1..lastNode (all zero unless given), cut to size bytes if size >= 0.
  void WriteConfig(int lastNode = 255, const std::map<int, NodeStats>& records = {},
                   long size = -1);
  void WriteLog(int node, const std::string& text, const std::string& name = "");

  std::string ConfigName() const { return dir / "VORNIXNT.CFG"; }
  std::string LogDir() const { return dir.path() + "/"; }
  std::string WhoYestPath() const { return dir / "WHOYEST.BBS"; }
  std::string BarChartPath() const { return dir / "BARCHART.BBS"; }
  std::string ConfigBytes() const { return dir.Read("VORNIXNT.CFG"); }
  NodeStats Record(int node) const;

  // The module's job for options, its search data read from config.
  activity::ActivityJob Job(const RunOptions& options, ConfigFile& config) const;
  // Runs the module; returns the screen's informative lines.
  std::vector<std::string> Run(const RunOptions& options = {});
  // The visible columns of the who-called bulletin's entry rows.
  std::vector<std::string> WhoCalledRows() const;

  TempDir dir;
  SearchData search;
  TestEnv env;  // the module's files go through it
};

}  // namespace vornix::testing
