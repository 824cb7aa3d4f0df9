// A whole bulletin written as HTML by vornixview and shown in a real browser
// (headless Chromium): the page must draw the PC colours, and caller text
// must stay text. Skipped only where no Chromium is installed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tests/tools/view/chromium.h"
#include "tests/tools/view/png_pixels.h"
#include "tests/tools/view/sample_bulletin.h"

namespace vornix::testing {
namespace {

// Runs the browser on dir/page.html with a fresh profile; what it prints
// goes to a log. Returns the exit status.
int RunBrowser(const std::string& browser, const TempDir& dir, const std::string& what) {
  return RunChromium(browser, dir / "profile", what, "file://" + dir.path() + "/page.html",
                     dir / "log");
}

TEST(Browser, ShowsTheBulletinInPcColours) {
  std::string browser = FindChromium();
  if (browser.empty()) GTEST_SKIP() << "no Chromium installed";
  TempDir dir;
  dir.Write("WHOYEST.BBS", SampleWhoCalledBulletin());
  ProgramResult r = RunProgram("vornixview", {"--html", "page.html", "WHOYEST.BBS"}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The caller named <script> must not run: the DOM keeps the page's own
  // title and holds no script element.
  ASSERT_EQ(RunBrowser(browser, dir, "--dump-dom >'" + dir.path() + "/dom.html'"), 0)
      << dir.Read("log");
  std::string dom = dir.Read("dom.html");
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script"), std::string::npos);
  EXPECT_NE(dom.find("<title>BBS bulletins: WHOYEST.BBS</title>"), std::string::npos);

  ASSERT_EQ(
      RunBrowser(browser, dir, "--screenshot='" + dir.path() + "/shot.png' --window-size=800,600"),
      0)
      << dir.Read("log");
  ASSERT_TRUE(dir.Exists("shot.png")) << dir.Read("log");
  std::string why;
  std::optional<PngImage> image = ReadPngColours(dir.Read("shot.png"), &why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(image->width, 800);
  EXPECT_EQ(image->height, 600);
  auto pixels = [&](uint32_t rgb) {
    auto it = image->pixelsByColour.find(rgb);
    return it == image->pixelsByColour.end() ? 0 : it->second;
  };
  // The box's blue fills a good part of the window; its white frame, the
  // yellow entries and the green heading are drawn in the exact PC colours.
  EXPECT_GT(pixels(0x0000AA), 800 * 600 / 5);
  EXPECT_GT(pixels(0xFFFFFF), 2000);
  EXPECT_GT(pixels(0xFFFF55), 500);
  EXPECT_GT(pixels(0x55FF55), 100);
  EXPECT_GT(pixels(0x000000), 1000);
  EXPECT_GT(image->pixelsByColour.size(), 10u);  // text is drawn, not flat blocks
}

}  // namespace
}  // namespace vornix::testing
