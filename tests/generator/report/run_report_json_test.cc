// The run report as JSON: every part in the documented schema, texts turned
// into UTF-8 and escaped, absent parts left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "generator/report/run_report.h"
#include "tests/support/temp_dir.h"

namespace vornix::report {
namespace {

using nlohmann::json;

RunReport FullReport() {
  RunReport r;
  r.RunTime = DateTime{2026, 12, 24, 4, 30, 7};
  r.BbsName = "The \"Caf\x82\" BBS";
  SearchData labels;
  labels.BaudOutput[0].Set("2400");
  labels.BaudOutput[2].Set("14400");
  labels.ProtocolOutput[0].Set("Zmodem");
  labels.ActivityOutput[4].Set("Doors");
  r.Labels = labels;
  NodeFigures node{3, {}, {}};
  node.NewCalls.BaudCalls = {2, 0, 5, 0, 0};
  node.NewCalls.BaudCps = {230, 0, 1650, 0, 0};
  node.NewCalls.LastStamp = PackStamp(DateTime{2026, 12, 23, 23, 59, 0});
  node.History = node.NewCalls;
  node.History.SinceStamp = PackStamp(DateTime{1992, 3, 5, 10, 0, 0});
  node.NewCalls.ActivityCount[4] = 9;
  r.Nodes.push_back(node);
  r.AllNodes = NodeFigures{1, node.NewCalls, node.History};
  r.WhoCalled = std::vector<ListedCall>{{PackStamp(DateTime{2026, 12, 23, 10, 15, 0}), "10:15",
                                         "Ann \x1b[2J", "Oslo", 3, "14400", true}};
  r.TopUploaders = std::vector<RankedUser>{{"Bob", 12, 4096}};
  r.TopDownloaders = std::vector<RankedUser>{};
  r.TopCallers = std::vector<RankedUser>{{"Ann", 300, -1}, {"Bob", 2, -1}};
  r.TopMessageWriters = std::vector<RankedUser>{};
  r.Birthdays = std::vector<std::string>{"Carl"};
  r.TopFiles = std::vector<TopFile>{{"PKZ204G.EXE", "PKZIP \xb3 2.04g", 77, 12, 202574}};
  r.Listing = ListingTotals{1234, 99887766, 3, 4321};
  return r;
}

TEST(RunReportJsonTest, CarriesEveryPartWithTextsInUtf8) {
  const json doc = json::parse(RunReportJson(FullReport()));
  EXPECT_EQ(doc["schema_version"], 2);
  EXPECT_EQ(doc["run"]["date"], "2026-12-24");
  EXPECT_EQ(doc["run"]["time"], "04:30:07");
  EXPECT_EQ(doc["bbs_name"], "The \"Café\" BBS");
  const json& node = doc["nodes"][0];
  EXPECT_EQ(node["node"], 3);
  // Only the labelled entries, under their labels.
  ASSERT_EQ(node["new_calls"]["baud"].size(), 2u);
  EXPECT_EQ(node["new_calls"]["baud"][1]["label"], "14400");
  EXPECT_EQ(node["new_calls"]["baud"][1]["calls"], 5);
  EXPECT_EQ(node["new_calls"]["baud"][1]["cps"], 1650);
  EXPECT_EQ(node["new_calls"]["activities"][0]["label"], "Doors");
  EXPECT_EQ(node["new_calls"]["activities"][0]["count"], 9);
  // The history says when its calls lie; the new calls have no stamps of
  // their own (the record's would read as the first and last new call).
  EXPECT_EQ(node["history"]["first_call"], "1992-03-05T10:00");
  EXPECT_EQ(node["history"]["last_call"], "2026-12-23T23:59");
  for (const char* stamp : {"since", "last", "first_call", "last_call"}) {
    EXPECT_FALSE(node["new_calls"].contains(stamp)) << stamp;
    EXPECT_FALSE(doc["all_nodes"]["new_calls"].contains(stamp)) << stamp;
  }
  // Version 1's names stay in the history for this version.
  EXPECT_EQ(node["history"]["since"], node["history"]["first_call"]);
  EXPECT_EQ(node["history"]["last"], node["history"]["last_call"]);
  EXPECT_EQ(doc["all_nodes"]["node_count"], 1);
  // A control byte from a caller's name never reaches the document raw.
  EXPECT_EQ(doc["who_called"][0]["name"], "Ann ←[2J");
  EXPECT_EQ(doc["who_called"][0]["when"], "2026-12-23T10:15");
  EXPECT_EQ(doc["who_called"][0]["new_user"], true);
  EXPECT_EQ(doc["top_uploaders"][0]["kilobytes"], 4096);
  EXPECT_FALSE(doc["top_callers"][0].contains("kilobytes"));
  EXPECT_EQ(doc["top_callers"][1]["rank"], 2);
  EXPECT_EQ(doc["top_files"][0]["description"], "PKZIP │ 2.04g");
  EXPECT_EQ(doc["file_listing"]["bytes"], 99887766);
  EXPECT_EQ(doc["file_listing"]["downloads"], 4321);
}

TEST(RunReportJsonTest, LeavesOutWhatDidNotRun) {
  RunReport r;
  r.RunTime = DateTime{2026, 1, 2, 3, 4, 5};
  const json doc = json::parse(RunReportJson(r));
  EXPECT_EQ(doc.size(), 3u) << doc.dump();
  EXPECT_TRUE(doc.contains("bbs_name"));
}

// Both documents validate against the schema shipped in docs/ (with Debian's
// python3-jsonschema, which the test setup installs).
TEST(RunReportJsonTest, ValidatesAgainstTheDocumentedSchema) {
  if (access("/usr/bin/python3", X_OK) != 0 ||
      std::system("/usr/bin/python3 -c 'import jsonschema' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-jsonschema is not installed";
  }
  testing::TempDir dir;
  RunReport empty;
  dir.Write("full.json", RunReportJson(FullReport()));
  dir.Write("empty.json", RunReportJson(empty));
  // A stamp in the new calls, as version 1 had it, is no longer the layout.
  json stale = json::parse(RunReportJson(FullReport()));
  stale["nodes"][0]["new_calls"]["since"] = "1992-03-05T10:00";
  dir.Write("stale.json", stale.dump());
  for (const char* name : {"full.json", "empty.json", "stale.json"}) {
    const std::string command =
        "/usr/bin/python3 -c 'import json,sys,jsonschema; "
        "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])), "
        "cls=jsonschema.Draft202012Validator)' " VORNIX_SOURCE_DIR
        "/docs/vornix-report.schema.json " +
        (dir / name);
    const bool valid = std::string_view(name) != "stale.json";
    EXPECT_EQ(std::system((command + (valid ? "" : " 2>/dev/null")).c_str()) == 0, valid) << name;
  }
}

}  // namespace
}  // namespace vornix::report
