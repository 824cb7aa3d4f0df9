// vornixview --site end to end on the sample BBS: vornixsample makes it,
// vornix writes its bulletins, vornixview makes the site from them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/view/sample_site.h"

namespace vornix::testing {
namespace {

// Lists the names in dir, whatever their kind, so a file left over or missing changes the result.
// The order of a directory_iterator is unspecified, so the names are sorted before a test compares
// them. A dir that does not exist makes the iterator throw.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Puts an expected list in the order Entries gives. The list is taken by value, so the caller's
// own order stays as it was; SamplePageNames has index.html last, which is not its sorted place.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Counts the places where what starts in text. The search goes on one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// GoogleTest builds a new fixture for each test, so each has its own directory and its own sample
// BBS. That lets a test rewrite the configuration or remove a file without disturbing the others.
class SiteE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = MakeSampleBbs(dir);
    // A fatal failure here keeps the test body from running on a half-made BBS, and the message
    // shows what MakeSampleBbs reported.
    ASSERT_EQ(why, "");
    // The chart goes on the index; a vornix that draws none gets one planted.
    if (!dir.Exists("bbs/bulletins/BARCHART.BBS")) {
      dir.Write("bbs/bulletins/BARCHART.BBS", SampleBarChart());
    }
  }
  // The raw bytes of a bulletin, codes and form feeds included, to hold against the page made from
  // it.
  std::string Bulletin(std::string_view name) const {
    return dir.Read("bbs/bulletins/" + std::string(name));
  }
  TempDir dir;
};

TEST_F(SiteE2e, EveryBulletinOfTheSampleGetsItsPage) {
  // RunSite works in dir/bbs, so "../site" is dir/site, where the checks below look.
  ProgramResult r = RunSite(dir, "../site");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // The comparison is exact in both directions: a page too many fails as well as a page too few.
  EXPECT_EQ(Entries(dir / "site"), Sorted(SamplePageNames()));

  const std::string index = dir.Read("site/index.html");
  EXPECT_NE(index.find("<title>Vornix Sample BBS</title>"), std::string::npos);
  // Every page is linked from the index, in its order, under its title.
  const char* titles[] = {"Who called yesterday",
                          "Statistics, all nodes",
                          "Statistics, node 1",
                          "Statistics, node 2",
                          "Statistics, node 3",
                          "Statistics, node 4",
                          "Top uploaders and downloaders",
                          "Top callers and message writers",
                          "Today&#39;s birthdays",
                          "Top fifteen files",
                          "File listing",
                          "Bar chart"};
  // Each link must start after the one before it, so finding all the links is not enough: two that
  // changed places would fail. The titles are paired with the pages by position and are written as
  // they stand in HTML, hence the &#39;. A page added to SamplePageNames needs its title at the
  // same position, or titles[i] pairs wrongly or runs off the array.
  size_t last = 0;
  std::vector<std::string> pages = SamplePageNames();
  // Stops one short of the end, since the last name is index.html, which has no link to itself and
  // no title in the array.
  for (size_t i = 0; i + 1 < pages.size(); ++i) {
    SCOPED_TRACE(pages[i]);
    std::string link = "<li><a href=\"" + pages[i] + "\">" + titles[i] + "</a>";
    size_t at = index.find(link);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, last);
    last = at;
    const std::string page = dir.Read("site/" + pages[i]);
    EXPECT_NE(page.find("<h1>" + std::string(titles[i]) + "</h1>"), std::string::npos);
    EXPECT_NE(page.find("<nav><a href=\"index.html\">Vornix Sample BBS</a></nav>"),
              std::string::npos);
  }
  EXPECT_NE(index.find("<section class=\"chart\">"), std::string::npos);

  // The screens show what the bulletins hold, as --text prints it; pauses
  // show as nothing.
  const std::pair<const char*, const char*> shown[] = {
      {"whoyest.html", "WHOYEST.BBS"},    {"stats-all.html", "VRNIX000.BBS"},
      {"stats-003.html", "VRNIX003.BBS"}, {"topupdn.html", "TOPUPDN.BBS"},
      {"topcalls.html", "TOPCALLS.BBS"},  {"birthdays.html", "BIRTHDAY.BBS"},
      {"topfiles.html", "TOP15.BBS"},     {"barchart.html", "BARCHART.BBS"},
  };
  for (const auto& [page, bulletin] : shown) {
    SCOPED_TRACE(page);
    ProgramResult text = RunProgram("vornixview", {"--text", bulletin}, dir / "bbs/bulletins");
    const std::string html = dir.Read("site/" + std::string(page));
    // ScreenText drops the tags and decodes the entities, so this compares what a reader sees with
    // what --text prints, whatever the markup around it.
    EXPECT_EQ(ScreenText(html), text.out);
    EXPECT_EQ(Count(html, "class=\"pause\""), 0u);
  }
  // The listing is plain text: each of its lines is on the page.
  const std::string listing = dir.Read("site/filelist.html");
  const std::string bytes = Bulletin("FILES.LST");
  EXPECT_NE(listing.find("Total System Downloads"), std::string::npos);
  // A form feed separates two screens and does not end one, so two form feeds make three sections.
  EXPECT_EQ(Count(listing, "<section class=\"screen\">"), Count(bytes, "\f") + 1);
}

TEST_F(SiteE2e, PausesAreShownWhenAsked) {
  ProgramResult r = RunSite(dir, "../site", {"--pauses"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each @PAUSE@ of the bulletin must give one divider on the page.
  EXPECT_EQ(Count(dir.Read("site/whoyest.html"), "class=\"pause\""),
            Count(Bulletin("WHOYEST.BBS"), "@PAUSE@"));
  // Without this, a bulletin that had no pause would pass the comparison above as zero against
  // zero.
  EXPECT_GT(Count(dir.Read("site/whoyest.html"), "class=\"pause\""), 0u);
}

// The configuration's paths as DOS paths on a mapped drive, in another
// letter case than the files: found as vornix finds them.
TEST_F(SiteE2e, DosPathsOnAMappedDrive) {
  std::string cfg = dir.Read("bbs/VORNIXNT.CFG");
  // Decodes the fixed-size record at the start of the file; the file must hold at least
  // kConfigRecordSize bytes for the span to be valid.
  ConfigRecord c = ConfigRecord::Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cfg.data()), kConfigRecordSize));
  // The closing slash belongs to root, so cutting root.size() characters off a path leaves no
  // separator in front.
  const std::string root = dir / "bbs/";
  for (PathText* p :
       {&c.FileListPath, &c.TopUpDnPath, &c.TopCallsPath, &c.NodeBulletinDir, &c.WhoYestPath,
        &c.TopFilesPath, &c.BarChartPath, &c.BirthdayPath, &c.BbsDir}) {
    std::string path = p->str();
    // Checks the prefix before it is cut off; a path outside the BBS directory would otherwise be
    // turned into a meaningless DOS path.
    ASSERT_EQ(path.substr(0, root.size()), root);
    // For example, root followed by "bulletins/WHOYEST.BBS" becomes "x:\bulletins\whoyest.bbs".
    // The file on disk keeps its capitals, so it is found only by a search that ignores letter
    // case.
    std::string dos = "x:\\" + path.substr(root.size());
    std::replace(dos.begin(), dos.end(), '/', '\\');
    std::transform(dos.begin(), dos.end(), dos.begin(), ::tolower);
    p->Set(dos);
  }
  auto record = c.Encode();
  // Overwrites just the record; bytes that follow it in the file are kept.
  cfg.replace(0, kConfigRecordSize, std::string(record.begin(), record.end()));
  dir.Write("bbs/VORNIXNT.CFG", cfg);
  dir.MakeDir("elsewhere");

  // Runs from a directory that holds none of the BBS's files, so they can be reached only through
  // the drive mapping. The argument has a capital X and the stored paths a small one, and both
  // must lead to root. The output directory is given in full because "../site" would depend on the
  // working directory.
  ProgramResult r = RunProgram("vornixview", {"--site", dir / "site", "X:\\vornixnt.cfg"},
                               dir / "elsewhere", {"TZ=UTC", "VORNIX_DRIVE_X=" + root});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Entries(dir / "site"), Sorted(SamplePageNames()));
}

TEST_F(SiteE2e, AMissingConfigurationOrSetupIsOneLineAndNoPage) {
  dir.MakeDir("empty");
  // With no configuration named, vornixview looks for VORNIXNT.CFG in the working directory, which
  // is empty here.
  ProgramResult none = RunProgram("vornixview", {"--site", "site"}, dir / "empty");
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "Runtime error 2: file not found: VORNIXNT.CFG\n");
  EXPECT_FALSE(dir.Exists("empty/site"));

  // Now the configuration is there but a setup file beside it is gone. The message names that file
  // by its full path, and again the output directory must not have been made.
  std::filesystem::remove(dir / "bbs/makewild.dat");
  ProgramResult setup = RunSite(dir, "../site");
  EXPECT_EQ(setup.exitCode, 2);
  EXPECT_EQ(setup.out, "");
  EXPECT_EQ(setup.err, "Runtime error 2: file not found: " + (dir / "bbs/makewild.dat") + "\n");
  EXPECT_FALSE(dir.Exists("site"));
}

TEST_F(SiteE2e, AFullDiskKeepsTheOldPagesWhole) {
  // A first run without limits leaves a complete site, whose listing and index are kept to compare
  // with after the failed run.
  ASSERT_EQ(RunSite(dir, "../site").exitCode, 0);
  const std::string oldListing = dir.Read("site/filelist.html");
  const std::string oldIndex = dir.Read("site/index.html");
  // Both bulletins change, so a page that was rewritten can be told from one that was kept.
  dir.Write("bbs/bulletins/WHOYEST.BBS", "@CLS@\r\nnobody called\r\n");
  dir.Write("bbs/bulletins/FILES.LST", Bulletin("FILES.LST") + "ONE MORE LINE\r\n");

  // Every page but the listing fits in 20 KB.
  ASSERT_GT(oldListing.size(), 20000u);
  RunLimits limits;
  limits.fileSizeLimit = 20000;
  LimitedResult r =
      RunLimited("vornixview", {"--site", "../site"}, dir / "bbs", limits, {"TZ=UTC"});
  EXPECT_EQ(r.exitCode, 101);
  // Compares the first 34 characters, so whatever follows them in the message is left open.
  EXPECT_EQ(r.err.substr(0, 34), "Runtime error 101: disk write erro");
  // Pages are replaced one at a time: this one was finished before the listing failed and has the
  // new text, while the listing and the index still hold the bytes of the first run.
  EXPECT_NE(dir.Read("site/whoyest.html").find("nobody called"), std::string::npos);
  EXPECT_EQ(dir.Read("site/filelist.html"), oldListing);
  EXPECT_EQ(dir.Read("site/index.html"), oldIndex);
  EXPECT_EQ(Entries(dir / "site"), Sorted(SamplePageNames()));  // no temporary left
}

}  // namespace
}  // namespace vornix::testing
