/*
 * Copies what the user, activity and file modules returned into the report's own structures,
 * turning the records' fixed strings into std::string. Each of the three Add functions fills
 * different report fields, so none relies on another having run first. Tables and lists are built
 * in a local vector and then assigned whole, while the node figures are appended one by one.
 */
#include "generator/run_report_parts.h"

#include <string>
#include <vector>

namespace vornix {

namespace {

// Needs a table already sorted largest first, because the loop ends at the first count of 0. With
// rows 10 and only 4 users ranked, it returns 4 entries.
std::vector<report::RankedUser> Ranking(const users::RankTable& table, int rows, bool kilobytes) {
  std::vector<report::RankedUser> out;
  for (int i = 0; i < rows && i < table.Size; ++i) {
    const users::RankEntry& e = table.Slots[size_t(i)];
    const uint16_t count = e.Counts[table.Key];
    // An empty slot (no user ever enters with a count of 0).
    if (count == 0) break;
    // -1 marks a row without a kilobyte figure, as in the callers and message writers tables, so
    // that it differs from a real 0 KB.
    int64_t kb = -1;
    if (kilobytes) kb = table.Key == users::kByUploads ? e.UploadKB : e.DownloadKB;
    out.push_back({e.Name.str(), count, kb});
  }
  return out;
}

// The node number of a listed call, from its right-aligned text.
int NodeNumber(std::string_view nodeText) {
  int node = 0;
  // Skips anything but digits, so the padding does no harm: " 12" gives 1, then 1 * 10 + 2 = 12.
  // Text without a digit gives 0.
  for (char c : nodeText) {
    if (c >= '0' && c <= '9') node = node * 10 + (c - '0');
  }
  return node;
}

report::NodeFigures Figures(const activity::NodeFigures& f) {
  return report::NodeFigures{f.Node, f.NewCalls, f.History};
}

}  // namespace

void AddUsersPart(report::RunReport& report, const users::UsersJob& job,
                  const users::UsersResult& result) {
  using users::RankKey;
  const auto& t = result.Tables;
  if (job.TopUpDn) {
    report.TopUploaders = Ranking(t[RankKey::kByUploads], result.ListSize, true);
    report.TopDownloaders = Ranking(t[RankKey::kByDownloads], result.ListSize, true);
  }
  if (job.TopCallers) {
    report.TopCallers = Ranking(t[RankKey::kByCalls], result.ListSize, false);
    report.TopMessageWriters = Ranking(t[RankKey::kByMessages], result.ListSize, false);
  }
  std::vector<std::string> names;
  for (int i = 0; i < result.Birthdays.Count; ++i) {
    names.push_back(result.Birthdays.Names[size_t(i)].str());
  }
  // Assigned whatever the job's switches say, and also when nobody has a birthday, so the report
  // then gets an empty list.
  report.Birthdays = std::move(names);
}

void AddActivityPart(report::RunReport& report, const activity::ActivityJob& job,
                     const activity::ActivityResult& result) {
  report.Labels = job.Search;
  // Appends to the report's nodes, so a second call on the same report would list them twice.
  for (const activity::NodeFigures& node : result.Nodes) report.Nodes.push_back(Figures(node));
  if (result.AllNodes) report.AllNodes = Figures(*result.AllNodes);
  if (result.WhoCalled) {
    std::vector<report::ListedCall> calls;
    for (const auto& [stamp, entry] : *result.WhoCalled) {
      calls.push_back({stamp, entry.LoginTime.str(), entry.CallerName.str(), entry.CallerFrom.str(),
                       NodeNumber(entry.NodeText.view()), entry.BaudText.str(),
                       entry.NewUserMark == '*'});
    }
    report.WhoCalled = std::move(calls);
  }
}

void AddFilesPart(report::RunReport& report, const files::FilesResult& result) {
  if (result.Listing) {
    const files::ListingSummary& l = *result.Listing;
    report.Listing = report::ListingTotals{l.Files, l.Bytes, l.Areas, l.Downloads};
  }
  if (result.TopFiles) {
    std::vector<report::TopFile> top;
    for (const files::FileRecord& f : *result.TopFiles) {
      top.push_back(
          {f.FileName.str(), f.FileDescription.str(), f.FileDownloads, f.AreaNumber, f.FileBytes});
    }
    report.TopFiles = std::move(top);
  }
}

}  // namespace vornix
