// What a complete run computed, gathered for `vornix --json`: the run's date,
// each processed node's figures, the all-nodes totals, the who-called list,
// the four top-ten tables, today's birthdays, the top files and the file
// listing's totals. Texts are kept as the BBS files hold them (code page 437)
// and turned into UTF-8 only when the document is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/node_stats.h"
#include "common/search_data.h"
#include "common/stamp.h"

namespace vornix::report {

struct NodeFigures {
  int Node = 0;  // the node number; for the all-nodes totals the count of nodes
  NodeStats NewCalls;
  NodeStats History;
};

struct ListedCall {
  PackedStamp Stamp = 0;
  std::string LoginTime;  // "HH:MM"
  std::string CallerName;
  std::string CallerFrom;
  int Node = 0;
  std::string BaudText;
  bool NewUser = false;
};

struct RankedUser {
  std::string Name;
  uint32_t Count = 0;      // calls, messages, uploads or downloads
  int64_t Kilobytes = -1;  // uploaded or downloaded KB for those two tables, else -1
};

struct TopFile {
  std::string FileName;
  std::string Description;
  uint32_t Downloads = 0;
  int Area = 0;
  int64_t Bytes = 0;
};

struct ListingTotals {
  int64_t Files = 0;
  int64_t Bytes = 0;
  int Areas = 0;
  int64_t Downloads = 0;
};

struct RunReport {
  DateTime RunTime;
  std::string BbsName;
  // The labels of the figures (BaudOutput, ProtocolOutput, ActivityOutput).
  std::optional<SearchData> Labels;
  std::vector<NodeFigures> Nodes;
  std::optional<NodeFigures> AllNodes;
  std::optional<std::vector<ListedCall>> WhoCalled;
  std::optional<std::vector<RankedUser>> TopUploaders, TopDownloaders, TopCallers,
      TopMessageWriters;
  std::optional<std::vector<std::string>> Birthdays;
  std::optional<std::vector<TopFile>> TopFiles;
  std::optional<ListingTotals> Listing;
};

inline constexpr int kReportSchemaVersion = 2;

// The JSON document (UTF-8, two-space indents, ending in a line feed). Parts
// the run did not compute (a module that did not run) are left out.
std::string RunReportJson(const RunReport& report);

}  // namespace vornix::report
