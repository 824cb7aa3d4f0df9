/*
 * Builds configuration files in memory as byte strings, for the caller to write out.
 * SampleConfigFile joins an encoded main record, the search data and one cleared record per node;
 * FreshConfigFile stops after the search data. Both take their search tables from
 * UsualSearchTables, and the sample adds its BBS and sysop names on top.
 */
#include "tools/sample/sample_config.h"

#include <algorithm>

#include "common/node_stats.h"
#include "tools/sample/bbs_files.h"
#include "tools/sample/sample_tables.h"

namespace vornix::sample {

namespace {

// Pairs a path field of the main record with its file name, so that SampleConfigRecord and
// LongestSamplePath work from one table and a new bulletin is counted in both.
struct BulletinName {
  PathText ConfigRecord::*field;
  const char* name;
};
constexpr BulletinName kBulletins[] = {
    {&ConfigRecord::FileListPath, "FILES.LST"},    {&ConfigRecord::TopUpDnPath, "TOPUPDN.BBS"},
    {&ConfigRecord::TopCallsPath, "TOPCALLS.BBS"}, {&ConfigRecord::WhoYestPath, "WHOYEST.BBS"},
    {&ConfigRecord::TopFilesPath, "TOP15.BBS"},    {&ConfigRecord::BarChartPath, "BARCHART.BBS"},
    {&ConfigRecord::BirthdayPath, "BIRTHDAY.BBS"},
};

}  // namespace

// Starts from bbsDir itself, then takes the longest bulletin path: a 20-character bbsDir gives 20
// + 10 + 12 = 42, from names such as TOPCALLS.BBS.
size_t LongestSamplePath(const std::string& bbsDir) {
  size_t longest = bbsDir.size();
  for (const BulletinName& b : kBulletins) {
    longest = std::max(longest, bbsDir.size() + std::string_view(kSampleBulletinDir).size() +
                                    std::string_view(b.name).size());
  }
  return longest;
}

ConfigRecord SampleConfigRecord(const std::string& bbsDir, int nodes, int areas) {
  ConfigRecord r;
  r.Version = kConfigVersion;
  for (uint8_t* flag :
       {&r.FileLister, &r.TopFiles, &r.TopUpDn, &r.TopCallers, &r.ScanActivityLog, &r.CombinedLog,
        &r.WhoCalledYesterday, &r.DirectVideo, &r.RunBarChart, &r.BirthdayToday, &r.BackupLogs}) {
    *flag = 1;
  }
  r.DaysToTrim = 7;
  r.ExcludeNames[0].Set("SYSOP");
  r.ExcludeNames[1].Set("GUEST");
  // Node 1 sits in element 0, and areas likewise. Nothing here checks the upper bounds; the
  // command line holds nodes to 255 and areas to 999.
  for (int n = 1; n <= nodes; ++n) r.NodesToProcess[size_t(n - 1)] = 1;
  for (int a = 1; a <= areas; ++a) r.AreasToProcess[size_t(a - 1)] = 1;
  r.BulletinPrefix.Set(kSampleBulletinPrefix);
  const std::string bulletins = bbsDir + kSampleBulletinDir;
  r.NodeBulletinDir.Set(bulletins);
  for (const BulletinName& b : kBulletins) (r.*b.field).Set(bulletins + b.name);
  r.BbsDir.Set(bbsDir);
  return r;
}

SearchData SampleSearchData() {
  SearchData s = UsualSearchTables();
  s.BaudBbsName.Set(kSampleBbsName);
  s.BaudSysopName.Set(std::string(kSampleSysopFirstName) + " " + kSampleSysopLastName);
  return s;
}

SearchData UsualSearchTables() {
  SearchData s;
  // Search text and output text are matched by index, so both must come from the same table row.
  for (size_t i = 0; i < kBauds.size(); ++i) {
    s.BaudSearch[i].Set(kBauds[i].search);
    s.BaudOutput[i].Set(kBauds[i].output);
  }
  for (size_t i = 0; i < kProtocols.size(); ++i) {
    s.ProtocolSearch[i].Set(kProtocols[i].search);
    s.ProtocolOutput[i].Set(kProtocols[i].output);
  }
  for (size_t i = 0; i < kActivities.size(); ++i) {
    s.ActivitySearch[i].Set(kActivities[i].search);
    s.ActivityOutput[i].Set(kActivities[i].output);
  }
  return s;
}

// The order of the parts is the file format: node n's record follows the head and n - 1
// equal-sized records.
std::string SampleConfigFile(const std::string& bbsDir, int nodes, int areas) {
  auto record = SampleConfigRecord(bbsDir, nodes, areas).Encode();
  auto search = SampleSearchData().Encode();
  std::string file(record.begin(), record.end());
  file.append(search.begin(), search.end());
  NodeStats empty;
  ClearNodeStats(empty);
  auto node = empty.Encode();
  for (int n = 1; n <= nodes; ++n) file.append(node.begin(), node.end());
  return file;
}

// The caller keeps dir within the 67 characters a path may have; RunConfigOnly checks that first.
std::string FreshConfigFile(const std::string& dir) {
  ConfigRecord r;
  r.Version = kConfigVersion;
  r.BbsDir.Set(dir);
  r.NodeBulletinDir.Set(dir);
  auto record = r.Encode();
  auto search = UsualSearchTables().Encode();
  std::string file(record.begin(), record.end());
  file.append(search.begin(), search.end());
  return file;
}

}  // namespace vornix::sample
