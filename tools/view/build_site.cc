#include "tools/view/build_site.h"

#include <array>
#include <functional>
#include <optional>

#include "common/bbs_records.h"
#include "common/config_record.h"
#include "generator/bbs_setup.h"
#include "generator/history/history_dir.h"
#include "platform/bulletin_writer.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/file_time.h"
#include "platform/io_error.h"
#include "tools/view/board_history.h"
#include "tools/view/new_files_feed.h"
#include "tools/view/site_bulletins.h"
#include "tools/view/site_page.h"
#include "tools/view/trends_page.h"

namespace vornix {

namespace {

// The main record, read as one unit as vornix reads it; a missing file
// is "file not found", a short one a disk read error.
ConfigRecord ReadConfigRecord(Env& env, std::string_view configName) {
  File file = env.Open(configName, Access::kRead);
  std::array<uint8_t, kConfigRecordSize> bytes;
  file.ReadExact(bytes.data(), bytes.size());
  file.Close();
  return ConfigRecord::Decode(bytes);
}

// Gives the open file's bytes from its start, in pieces, at each call: the
// same file each time, since vornix replaces a bulletin by a new file and
// never writes into the one a reader holds.
BulletinBytes FromStart(File& file) {
  return [&file](const std::function<void(std::string_view)>& take) {
    constexpr size_t kPiece = 64 * 1024;
    std::string buffer(kPiece, '\0');
    file.Seek(0);
    while (size_t n = file.Read(buffer.data(), buffer.size())) {
      take(std::string_view(buffer.data(), n));
    }
  };
}

// A bulletin is there when its name finds a file (not a directory).
bool BulletinExists(Env& env, const std::string& dosName) {
  return env.EntryExists(dosName) && !env.IsDirectory(dosName);
}

}  // namespace

SiteResult BuildSite(Env& env, const SiteRequest& request) {
  const ConfigRecord config = ReadConfigRecord(env, request.configName);
  const BbsSetup setup = ReadBbsSetup(env, config.BbsDir.view());
  const std::string siteTitle = SiteTitle(setup.BbsName);

  std::vector<SiteBulletin> present;
  for (SiteBulletin& b : NamedBulletins(config)) {
    if (BulletinExists(env, b.dosName)) present.push_back(std::move(b));
  }

  const std::string dir = EndsWithSeparator(request.outDir) ? request.outDir : request.outDir + "/";
  // A page never takes the place of a file it is made from, whatever name or
  // link leads to it (OUTDIR being the bulletin directory, a bulletin named
  // like a page, a page linked to the configuration), nor goes through a
  // link another user made (OUTDIR or a page): refused before anything is
  // written, and again by each write itself.
  env.KeepUnreplaced(request.configName);
  env.KeepUnreplaced(config.BbsDir.str() + bbs_setup::kFileName);
  for (const SiteBulletin& b : present) env.KeepUnreplaced(b.dosName);
  std::vector<std::string> pageNames = {std::string(kIndexPageName)};
  for (const SiteBulletin& b : present) pageNames.push_back(b.pageName);
  if (request.historyDir) {
    pageNames.emplace_back(kTrendsPageName);
    pageNames.emplace_back(kFeedName);
  }
  // The history is read whole before anything is written, and no page takes
  // the place of one of its documents either.
  std::optional<BoardHistory> history;
  if (request.historyDir) {
    const history::HistoryDir dir(env, *request.historyDir);
    std::vector<std::pair<CalendarDate, std::string>> documents;
    for (const auto& [date, name] : dir.Days()) {
      env.KeepUnreplaced(dir.PathOf(name));
      documents.emplace_back(date, dir.Read(name));
    }
    history = ReadBoardHistory(documents);
  }
  for (const std::string& name : pageNames) env.CheckReplacement(dir + name);

  if (!env.IsDirectory(request.outDir)) env.MakeDirectories(request.outDir);

  SiteResult result;
  std::vector<IndexEntry> entries;
  // The bar chart's file stays open for the index, which shows it again.
  std::optional<File> barChartFile;
  std::optional<PageScreens> barChart;
  for (const SiteBulletin& b : present) {
    // Read in pieces, never whole: once to the end for the width of the
    // screens, then dated (a bulletin replaced in between shows the later
    // time, never an earlier time than its content), then again as the
    // page is written.
    File file = env.Open(b.dosName, Access::kRead);
    PageScreens screens{b.kind, 0, FromStart(file)};
    screens.columns = ScreenColumns(b.kind, screens.bytes);
    const DateTime written = FileWrittenAt(env, b.dosName).value_or(DateTime{});
    BulletinWriter page(env, dir + b.pageName);
    WriteBulletinPage([&page](std::string_view text) { page.Write(text); }, siteTitle, b.title,
                      screens, written, request.showPauses);
    page.Close();
    result.pages.push_back(b.pageName);
    entries.push_back({b.title, b.pageName, written});
    if (b.barChart) {
      barChartFile = std::move(file);
      barChart = PageScreens{b.kind, screens.columns, FromStart(*barChartFile)};
    }
  }
  std::optional<std::string> trends;
  if (history) {
    WriteWholeBulletin(env, dir + std::string(kTrendsPageName), TrendsPage(siteTitle, *history));
    result.pages.emplace_back(kTrendsPageName);
    WriteWholeBulletin(env, dir + std::string(kFeedName), NewFilesFeed(siteTitle, *history));
    result.pages.emplace_back(kFeedName);
    trends = TrendsSummary(*history);
  }
  BulletinWriter index(env, dir + std::string(kIndexPageName));
  WriteIndexPage([&index](std::string_view text) { index.Write(text); }, siteTitle, entries,
                 barChart ? &*barChart : nullptr, request.showPauses, trends);
  index.Close();
  result.pages.emplace_back(kIndexPageName);
  return result;
}

}  // namespace vornix
