// build/vornix --json on a sample BBS: the document validates against the
// schema in docs/ and its figures are the bulletins' figures; a run that
// stops leaves no document (and an older one as it was).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "tests/support/sample_bbs.h"

namespace vornix {
namespace {

using nlohmann::json;
using testing::SampleBbs;

// A bulletin's lines as the caller sees them: display codes taken out, code
// page 437 kept (one byte, one column).
std::vector<std::string> Shown(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '@' && i + 3 < text.size() && text[i + 3] == '@' && isxdigit(text[i + 1]) &&
        isxdigit(text[i + 2])) {
      i += 3;
    } else if (c == '\r') {
    } else if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

// The number that follows label in the first line that holds it.
int64_t NumberAfter(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines) {
    const size_t at = l.find(label);
    if (at != std::string::npos) return std::stoll(l.substr(at + label.size()));
  }
  ADD_FAILURE() << "no line with " << label;
  return -1;
}

bool CanValidate() {
  return access("/usr/bin/python3", X_OK) == 0 &&
         std::system("/usr/bin/python3 -c 'import jsonschema' 2>/dev/null") == 0;
}

class JsonE2eTest : public ::testing::Test {
 protected:
  std::vector<std::string> Bulletin(const std::string& name) const {
    return Shown(bbs.dir.Read("bulletins/" + name));
  }
  SampleBbs bbs{testing::SampleSize{.nodes = 2, .users = 60}};
};

TEST_F(JsonE2eTest, TheDocumentValidatesAndAgreesWithTheBulletins) {
  bbs.dir.MakeDir("out");
  const testing::LimitedResult ok =
      testing::RunLimited("vornix", {"VORNIXNT.CFG", "--json", "out/today.json"}, bbs.dir.path());
  ASSERT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.err, "");

  if (CanValidate()) {
    const std::string command =
        "/usr/bin/python3 -c 'import json,sys,jsonschema; "
        "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])), "
        "cls=jsonschema.Draft202012Validator)' " VORNIX_SOURCE_DIR
        "/docs/vornix-report.schema.json " +
        (bbs.dir / "out/today.json");
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  const json doc = json::parse(bbs.dir.Read("out/today.json"));
  EXPECT_EQ(doc["bbs_name"], "Vornix Sample BBS");

  // Who called: the calls and new users the summary line counts.
  const std::vector<std::string> who = Bulletin("WHOYEST.BBS");
  int newUsers = 0;
  for (const json& call : doc["who_called"]) newUsers += call["new_user"].get<bool>() ? 1 : 0;
  EXPECT_GT(doc["who_called"].size(), 0u);
  EXPECT_EQ(int64_t(doc["who_called"].size()), NumberAfter(who, "yesterday from "));
  EXPECT_EQ(newUsers, NumberAfter(who, "There were "));

  // Each node's and the all-nodes bulletin's baud rows: the 24Hr and History
  // columns are the document's new calls and history.
  ASSERT_EQ(doc["nodes"].size(), 2u);
  std::vector<std::pair<std::string, json>> tables = {{"VRNIX001.BBS", doc["nodes"][0]},
                                                      {"VRNIX002.BBS", doc["nodes"][1]},
                                                      {"VRNIX000.BBS", doc["all_nodes"]}};
  for (const auto& [name, figures] : tables) {
    SCOPED_TRACE(name);
    const std::vector<std::string> stats = Bulletin(name);
    for (size_t i = 0; i < 4; ++i) {
      const std::string& row = stats[4 + i];  // lines 5 to 8
      const std::string label = figures["new_calls"]["baud"][i]["label"];
      EXPECT_EQ(row.substr(2, 5), std::string(5 - label.size(), ' ') + label) << row;
      EXPECT_EQ(std::stoll(row.substr(9, 4)), figures["new_calls"]["baud"][i]["calls"]) << row;
      EXPECT_EQ(std::stoll(row.substr(19, 7)), figures["history"]["baud"][i]["calls"]) << row;
    }
  }
  EXPECT_EQ(doc["nodes"][0]["node"], 1);
  EXPECT_EQ(doc["all_nodes"]["node_count"], 2);

  // The top callers, in the bulletin's order.
  const std::string topCalls = bbs.dir.Read("bulletins/TOPCALLS.BBS");
  size_t at = 0;
  ASSERT_GT(doc["top_callers"].size(), 0u);
  for (const json& caller : doc["top_callers"]) {
    at = topCalls.find(caller["name"].get<std::string>(), at);
    EXPECT_NE(at, std::string::npos) << caller;
  }
  const std::string birthdays = bbs.dir.Read("bulletins/BIRTHDAY.BBS");
  for (const json& name : doc["birthdays"]) {
    EXPECT_NE(birthdays.find(name.get<std::string>()), std::string::npos) << name;
  }

  // The file listing's grand totals and the top files' rows.
  const std::vector<std::string> listing = Bulletin("FILES.LST");
  EXPECT_EQ(doc["file_listing"]["files"], NumberAfter(listing, "Total System Files    : "));
  EXPECT_EQ(doc["file_listing"]["downloads"], NumberAfter(listing, "Total System Downloads: "));
  EXPECT_EQ(doc["file_listing"]["areas"], bbs.size.areas);
  const std::vector<std::string> top = Bulletin("TOP15.BBS");
  ASSERT_GT(doc["top_files"].size(), 0u);
  ASSERT_EQ(top.size(), 5 + doc["top_files"].size() + 3);  // heading, rows, foot
  for (size_t i = 0; i < doc["top_files"].size(); ++i) {
    EXPECT_EQ(top[5 + i].find(doc["top_files"][i]["file"].get<std::string>()), 3u) << top[5 + i];
  }
}

// "-" and /dev/stdout are standard output: the document is written straight
// there (with --quiet, the only output), no file is made or replaced.
TEST_F(JsonE2eTest, StandardOutputGetsTheDocument) {
  for (const char* target : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(target);
    SampleBbs board{testing::SampleSize{.nodes = 2, .users = 60}};
    const testing::LimitedResult r =
        testing::RunLimited("vornix", {"--quiet", "--json", target}, board.dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(json::accept(r.out)) << r.out;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["bbs_name"], "Vornix Sample BBS");
    EXPECT_EQ(doc["nodes"].size(), 2u);
    EXPECT_FALSE(board.dir.Exists("-"));
  }
}

TEST_F(JsonE2eTest, ARunThatStopsWritesNoDocument) {
  bbs.dir.Write("today.json", "yesterday's figures\n");
  std::remove((bbs.dir / "allfiles.dat").c_str());
  const testing::LimitedResult r =
      testing::RunLimited("vornix", {"--json", "today.json"}, bbs.dir.path());
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(bbs.dir.Read("today.json"), "yesterday's figures\n");
}

// A document that could not be written at the end is refused at the start,
// before a call is counted.
TEST_F(JsonE2eTest, ADocumentWithNowhereToGoIsRefusedFirst) {
  const testing::Snapshot before = bbs.Take();
  const testing::LimitedResult r =
      testing::RunLimited("vornix", {"--json", "out/today.json"}, bbs.dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "vornix: --json names a file in a directory that does not exist: "
            "out/today.json\n");
  EXPECT_EQ(bbs.Take(), before);
}

}  // namespace
}  // namespace vornix
