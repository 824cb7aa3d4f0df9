/*
 * Turns a RunReport into one JSON text, part by part in the order the keys are to appear, since
 * ordered_json keeps insertion order. RunReportJson decides which parts exist and hands node
 * counters to FiguresJson and user rankings to RankedJson. An unset optional omits its key, while
 * a list that was computed but is empty appears as []. Texts pass through Utf8 on the way in.
 */
#include <nlohmann/json.hpp>

#include "common/cp437.h"
#include "generator/report/run_report.h"

namespace vornix::report {

namespace {

using nlohmann::ordered_json;

// dump() throws on a string that is not valid UTF-8, so a text from the BBS files has to be
// converted before it enters the document.
std::string Utf8(std::string_view cp437) {
  return Cp437ToUtf8(cp437, false);
}

char Digit(int value, int place) {
  // Dividing moves the wanted digit to the end and % 10 isolates it: for 37, place 10 gives 3 and
  // place 1 gives 7.
  return char('0' + (value / place) % 10);
}

std::string TwoDigits(int value) {
  return {Digit(value, 10), Digit(value, 1)};
}

std::string IsoDate(const DateTime& t) {
  // The year is written without padding; month and day get two digits, so March 5 of 2024 is
  // 2024-03-05.
  return std::to_string(t.Year) + "-" + TwoDigits(t.Month) + "-" + TwoDigits(t.Day);
}

std::string IsoTime(const DateTime& t) {
  return TwoDigits(t.Hour) + ":" + TwoDigits(t.Minute) + ":" + TwoDigits(t.Second);
}

// A stored stamp as "YYYY-MM-DDTHH:MM" (stamps carry no seconds worth
// reporting), or null for 0, the stamp of "nothing counted yet".
ordered_json StampJson(PackedStamp stamp) {
  if (stamp == 0) return nullptr;
  const DateTime t = UnpackStamp(stamp);
  return IsoDate(t) + "T" + TwoDigits(t.Hour) + ":" + TwoDigits(t.Minute);
}

template <size_t N, size_t M>
bool Used(const std::array<Text<N>, M>& labels, size_t i) {
  // An empty label marks a slot that is not reported.
  return labels[i].size() > 0;
}

// The counts of a node's or all nodes' figures. The history also carries
// when its calls lie: first_call (since when the statistics run) and
// last_call (the newest call counted, this run's included). The new calls
// carry no stamps: the record keeps none of their own. Version 1 had since
// and last in both, which read as the first and last new call; history keeps
// them under those names for this one version more.
ordered_json FiguresJson(const NodeStats& s, const SearchData& labels, bool history) {
  // Starting from array() makes the result [] and not null when no slot is labelled.
  ordered_json baud = ordered_json::array();
  for (size_t i = 0; i < labels.BaudOutput.size(); ++i) {
    // Skipping does not shift the others: i indexes the label table and the counters alike, so the
    // slot order must agree between SearchData and NodeStats.
    if (!Used(labels.BaudOutput, i)) continue;
    baud.push_back({{"label", Utf8(labels.BaudOutput[i].view())},
                    {"calls", s.BaudCalls[i]},
                    {"cps", s.BaudCps[i]},
                    {"cps_reports", s.BaudCpsCount[i]}});
  }
  ordered_json protocols = ordered_json::array();
  for (size_t i = 0; i < labels.ProtocolOutput.size(); ++i) {
    if (!Used(labels.ProtocolOutput, i)) continue;
    protocols.push_back({{"label", Utf8(labels.ProtocolOutput[i].view())},
                         {"uses", s.ProtocolUses[i]},
                         {"cps", s.ProtocolCps[i]},
                         {"cps_reports", s.ProtocolCpsCount[i]}});
  }
  ordered_json activities = ordered_json::array();
  for (size_t i = 0; i < labels.ActivityOutput.size(); ++i) {
    if (!Used(labels.ActivityOutput, i)) continue;
    activities.push_back(
        {{"label", Utf8(labels.ActivityOutput[i].view())}, {"count", s.ActivityCount[i]}});
  }
  ordered_json out;
  if (history) {
    out["first_call"] = StampJson(s.SinceStamp);
    out["last_call"] = StampJson(s.LastStamp);
  }
  out["baud"] = baud;
  out["protocols"] = protocols;
  out["activities"] = activities;
  if (history) {
    // The same two stamps as first_call and last_call, placed after the counts.
    out["since"] = StampJson(s.SinceStamp);
    out["last"] = StampJson(s.LastStamp);
  }
  return out;
}

ordered_json RankedJson(const std::vector<RankedUser>& users, const char* countName) {
  ordered_json out = ordered_json::array();
  int rank = 0;
  for (const RankedUser& u : users) {
    // Rank is the position in the list, so the caller must have sorted it. Equal counts do not
    // share a rank: 9, 9, 4 become 1, 2, 3.
    ordered_json entry = {{"rank", ++rank}, {"name", Utf8(u.Name)}, {countName, u.Count}};
    // -1 means the table has no kilobytes; a real 0 is still written.
    if (u.Kilobytes >= 0) entry["kilobytes"] = u.Kilobytes;
    out.push_back(entry);
  }
  return out;
}

}  // namespace

std::string RunReportJson(const RunReport& r) {
  ordered_json doc;
  doc["schema_version"] = kReportSchemaVersion;
  doc["run"] = {{"date", IsoDate(r.RunTime)}, {"time", IsoTime(r.RunTime)}};
  doc["bbs_name"] = Utf8(r.BbsName);
  // Counters have no names without Labels, so both node parts are then left out. With AllNodes but
  // no single nodes, "nodes" is an empty list.
  if (r.Labels && (!r.Nodes.empty() || r.AllNodes)) {
    ordered_json nodes = ordered_json::array();
    for (const NodeFigures& n : r.Nodes) {
      nodes.push_back({{"node", n.Node},
                       {"new_calls", FiguresJson(n.NewCalls, *r.Labels, false)},
                       {"history", FiguresJson(n.History, *r.Labels, true)}});
    }
    doc["nodes"] = nodes;
    if (r.AllNodes) {
      doc["all_nodes"] = {{"node_count", r.AllNodes->Node},
                          {"new_calls", FiguresJson(r.AllNodes->NewCalls, *r.Labels, false)},
                          {"history", FiguresJson(r.AllNodes->History, *r.Labels, true)}};
    }
  }
  if (r.WhoCalled) {
    ordered_json calls = ordered_json::array();
    for (const ListedCall& c : *r.WhoCalled) {
      calls.push_back({{"when", StampJson(c.Stamp)},
                       {"login_time", Utf8(c.LoginTime)},
                       {"name", Utf8(c.CallerName)},
                       {"from", Utf8(c.CallerFrom)},
                       {"node", c.Node},
                       {"baud", Utf8(c.BaudText)},
                       {"new_user", c.NewUser}});
    }
    doc["who_called"] = calls;
  }
  if (r.TopUploaders) doc["top_uploaders"] = RankedJson(*r.TopUploaders, "uploads");
  if (r.TopDownloaders) doc["top_downloaders"] = RankedJson(*r.TopDownloaders, "downloads");
  if (r.TopCallers) doc["top_callers"] = RankedJson(*r.TopCallers, "calls");
  if (r.TopMessageWriters) {
    doc["top_message_writers"] = RankedJson(*r.TopMessageWriters, "messages");
  }
  if (r.Birthdays) {
    ordered_json names = ordered_json::array();
    for (const std::string& name : *r.Birthdays) names.push_back(Utf8(name));
    doc["birthdays"] = names;
  }
  if (r.TopFiles) {
    ordered_json files = ordered_json::array();
    // Ranks follow the list order here as in RankedJson.
    int rank = 0;
    for (const TopFile& f : *r.TopFiles) {
      files.push_back({{"rank", ++rank},
                       {"file", Utf8(f.FileName)},
                       {"description", Utf8(f.Description)},
                       {"downloads", f.Downloads},
                       {"area", f.Area},
                       {"bytes", f.Bytes}});
    }
    doc["top_files"] = files;
  }
  if (r.Listing) {
    doc["file_listing"] = {{"files", r.Listing->Files},
                           {"bytes", r.Listing->Bytes},
                           {"areas", r.Listing->Areas},
                           {"downloads", r.Listing->Downloads}};
  }
  // dump does not end its text with a line feed, so it is added here.
  return doc.dump(2) + "\n";
}

}  // namespace vornix::report
