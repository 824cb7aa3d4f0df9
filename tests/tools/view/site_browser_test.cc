// The web site of the sample BBS in a real browser (headless Chromium): the
// index's links lead to the pages, no page scrolls sideways on a phone's
// width, and a known cell of a bulletin shows in the PC palette's colours
// at its place in the character grid. Skipped where no Chromium is installed.
//
// Headless Chromium makes no window narrower than 500 px, so the pages are
// measured inside iframes of the widths wanted: each is a real viewport (its
// vw and the page's width are the iframe's). The test scripts are put into
// copies of the pages; reading the frames needs file access between files.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/view/chromium.h"
#include "tests/tools/view/sample_site.h"

namespace vornix::testing {
namespace {

// A copy of page with script put in before </body>.
std::string WithScript(const std::string& page, const std::string& script) {
  std::string copy = page;
  copy.insert(copy.rfind("</body>"), "<script>\n" + script + "</script>\n");
  return copy;
}

// The text of the element with the given id in a dumped DOM.
std::string ElementText(const std::string& dom, const std::string& id) {
  size_t at = dom.find("id=\"" + id + "\">");
  if (at == std::string::npos) return {};
  at = dom.find('>', at) + 1;
  return dom.substr(at, dom.find('<', at) - at);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(by, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

class SiteBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = FindChromium();
    if (browser_.empty()) GTEST_SKIP() << "no Chromium installed";
    ASSERT_EQ(MakeSampleBbs(dir), "");
    if (!dir.Exists("bbs/bulletins/BARCHART.BBS")) {
      dir.Write("bbs/bulletins/BARCHART.BBS", SampleBarChart());
    }
    ProgramResult r = RunSite(dir, "../site");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // The DOM of site/name after the page and its frames have loaded.
  std::string DumpDom(const std::string& name, const std::string& windowSize) {
    std::string out = dir / "dom.html";
    int status = RunChromium(
        browser_, dir / "profile",
        "--allow-file-access-from-files --window-size=" + windowSize + " --dump-dom >'" + out + "'",
        "file://" + (dir / "site/") + name, dir / "log");
    EXPECT_EQ(status, 0) << dir.Read("log");
    return dir.Exists("dom.html") ? dir.Read("dom.html") : std::string();
  }

  TempDir dir;

 private:
  std::string browser_;
};

// Loads every link of the index in a frame and tells, per link, its href,
// its text, and the loaded page's title and heading ("-" when the browser
// could not load it).
constexpr const char* kFollowLinks = R"(
(function () {
  var links = Array.prototype.slice.call(document.querySelectorAll('a[href]'));
  var frames = links.map(function (a) {
    var f = document.createElement('iframe');
    f.src = a.getAttribute('href');
    document.body.appendChild(f);
    return f;
  });
  window.addEventListener('load', function () {
    var lines = links.map(function (a, i) {
      var d = null;
      try { d = frames[i].contentDocument; } catch (e) {}
      var ok = d && d.location.protocol === 'file:';
      var h1 = ok ? d.querySelector('h1') : null;
      return [a.getAttribute('href'), a.textContent, ok ? d.title : '-',
              h1 ? h1.textContent : '-'].join('|');
    });
    var pre = document.createElement('pre');
    pre.id = 'vornix-links';
    pre.textContent = lines.join('\n');
    document.body.appendChild(pre);
  });
})();
)";

TEST_F(SiteBrowser, TheIndexLinksLeadToThePages) {
  dir.Write("site/links-test.html", WithScript(dir.Read("site/index.html"), kFollowLinks));
  std::vector<std::string> lines =
      Lines(ElementText(DumpDom("links-test.html", "800,600"), "vornix-links"));
  std::vector<std::string> pages = SamplePageNames();
  pages.pop_back();  // the index links every page but itself
  ASSERT_EQ(lines.size(), pages.size()) << dir.Read("log");
  std::set<std::string> linked;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::vector<std::string> f = Split(line, '|');
    ASSERT_EQ(f.size(), 4u);
    const std::string &href = f[0], &text = f[1], &title = f[2], &heading = f[3];
    EXPECT_TRUE(dir.Exists("site/" + href));
    EXPECT_EQ(title, text + " - Vornix Sample BBS");
    EXPECT_EQ(heading, text);
    // The page as written says the same.
    EXPECT_EQ(PageTitle(dir.Read("site/" + href)), title);
    linked.insert(href);
  }
  EXPECT_EQ(linked, std::set<std::string>(pages.begin(), pages.end()));
}

// Measures the page it is put in at its load: the document's width, the
// viewport's, the first screen's font size, how far the widest screen's text
// runs past its box, and for three cells of the first
// screen (row,column) the character, its left edge and width, and the text
// and background colours of what the browser shows at the cell's centre.
constexpr const char* kMeasure = R"(
window.addEventListener('load', function () {
  var out = ['scrollWidth=' + document.documentElement.scrollWidth,
             'innerWidth=' + window.innerWidth];
  var pre = document.querySelector('.screen pre');
  if (pre) {
    out.push('fontSize=' + getComputedStyle(pre).fontSize);
    // The widest screen of the page: wider than its box, it would scroll.
    var overflow = 0;
    document.querySelectorAll('.screen').forEach(function (screen) {
      overflow = Math.max(overflow, screen.scrollWidth - screen.clientWidth);
    });
    out.push('screenOverflow=' + overflow);
    [[0, 0], [1, 3], [1, 43]].forEach(function (want) {
      var walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
      var row = 0, col = 0, node, found = null;
      while (!found && (node = walker.nextNode())) {
        for (var i = 0; i < node.data.length && !found; ++i) {
          if (row === want[0] && col === want[1]) found = [node, i];
          else if (node.data[i] === '\n') { ++row; col = 0; }
          else ++col;
        }
      }
      var key = 'cell' + want[0] + '.' + want[1];
      if (!found) { out.push(key + '=none'); return; }
      var range = document.createRange();
      range.setStart(found[0], found[1]);
      range.setEnd(found[0], found[1] + 1);
      var r = range.getBoundingClientRect();
      var el = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      var s = el ? getComputedStyle(el) : {color: 'none,,', backgroundColor: 'none,,'};
      out.push(key + '=' + [found[0].data[found[1]], r.left.toFixed(2), r.width.toFixed(2),
                            s.color, s.backgroundColor].join(','));
    });
  }
  var pre2 = document.createElement('pre');
  pre2.id = 'vornix-measure';
  pre2.textContent = out.join(';');
  document.body.appendChild(pre2);
});
)";

// Copies the measurements out of every frame.
constexpr const char* kCollect = R"(
window.addEventListener('load', function () {
  var lines = Array.prototype.map.call(document.querySelectorAll('iframe'), function (f) {
    var m = f.contentDocument && f.contentDocument.getElementById('vornix-measure');
    return f.getAttribute('data-page') + '|' + f.getAttribute('width') + '|' +
        (m ? m.textContent : '-');
  });
  var pre = document.createElement('pre');
  pre.id = 'vornix-results';
  pre.textContent = lines.join('\n');
  document.body.appendChild(pre);
});
)";

TEST_F(SiteBrowser, PagesFitAPhoneAndKeepTheGridInPcColours) {
  const std::vector<int> widths = {375, 1280};
  std::string frames;
  for (const std::string& page : SamplePageNames()) {
    const std::string copy = "measure-" + page;
    dir.Write("site/" + copy, WithScript(dir.Read("site/" + page), kMeasure));
    for (int width : widths) {
      frames += "<iframe data-page=\"" + page + "\" width=\"" + std::to_string(width) +
                "\" height=\"700\" src=\"" + copy + "\"></iframe>\n";
    }
  }
  dir.Write("site/measure.html", "<!DOCTYPE html>\n<html><body>\n" + frames + "<script>" +
                                     kCollect + "</script>\n</body></html>\n");
  std::vector<std::string> lines =
      Lines(ElementText(DumpDom("measure.html", "1400,900"), "vornix-results"));
  ASSERT_EQ(lines.size(), SamplePageNames().size() * widths.size()) << dir.Read("log");

  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::vector<std::string> f = Split(line, '|');
    ASSERT_EQ(f.size(), 3u);
    const std::string& page = f[0];
    const int width = std::stoi(f[1]);
    std::map<std::string, std::string> m;
    for (const std::string& pair : Split(f[2], ';')) {
      size_t eq = pair.find('=');
      if (eq != std::string::npos) m[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    // The frame is the viewport, and nothing sticks out of it sideways.
    ASSERT_EQ(m["innerWidth"], std::to_string(width));
    EXPECT_LE(std::stoi(m["scrollWidth"]), width);
    if (page == "index.html") continue;
    // On a wide screen the grid has its full size and every line of every
    // screen is in view; on a phone the letters stay readable (12px) and a
    // screen scrolls sideways inside its box, never the page.
    if (width == 1280) {
      EXPECT_EQ(m["fontSize"], "16px");
      EXPECT_EQ(m["screenOverflow"], "0");
    } else {
      EXPECT_EQ(m["fontSize"], "12px");
      EXPECT_GT(std::stoi(m["screenOverflow"]), 0);
    }
    if (page != "stats-all.html") continue;

    // The all-nodes statistics: the box's corner is white on blue, the "B"
    // of "Baud" light magenta on blue; the cells keep one width per column.
    std::vector<std::string> corner = Split(m["cell0.0"], ','), baud = Split(m["cell1.3"], ','),
                             far = Split(m["cell1.43"], ',');
    ASSERT_GE(corner.size(), 5u);
    ASSERT_GE(baud.size(), 5u);
    ASSERT_GE(far.size(), 5u);
    // Colours hold commas: rejoin them from the split.
    auto colour = [](const std::vector<std::string>& parts, size_t first) {
      return parts[first] + "," + parts[first + 1] + "," + parts[first + 2];
    };
    EXPECT_EQ(corner[0], "╔");
    EXPECT_EQ(colour(corner, 3), "rgb(255, 255, 255)");
    EXPECT_EQ(colour(corner, 6), "rgb(0, 0, 170)");
    EXPECT_EQ(baud[0], "B");
    EXPECT_EQ(colour(baud, 3), "rgb(255, 85, 255)");
    EXPECT_EQ(colour(baud, 6), "rgb(0, 0, 170)");
    const double cellWidth = std::stod(baud[2]);
    EXPECT_NEAR(std::stod(far[1]) - std::stod(baud[1]), 40 * cellWidth, 1.0);
    EXPECT_NEAR(std::stod(baud[1]) - std::stod(corner[1]), 3 * cellWidth, 0.5);
  }
}

// Measures the smallest letters the page shows (text outside the tables
// kept for screen readers) and how wide the document is.
constexpr const char* kSmallestText = R"(
window.addEventListener('load', function () {
  var smallest = 1000, texts = 0;
  document.querySelectorAll('body *').forEach(function (el) {
    if (el.closest('table.figures') || el.closest('svg')) return;
    var own = Array.prototype.some.call(el.childNodes, function (n) {
      return n.nodeType === 3 && n.data.trim() !== '';
    });
    if (!own || el.getClientRects().length === 0) return;
    ++texts;
    smallest = Math.min(smallest, parseFloat(getComputedStyle(el).fontSize));
  });
  var charts = document.querySelectorAll('svg.bars').length;
  var tables = document.querySelectorAll('table.figures').length;
  var pre = document.createElement('pre');
  pre.id = 'vornix-measure';
  pre.textContent = ['scrollWidth=' + document.documentElement.scrollWidth,
                     'innerWidth=' + window.innerWidth, 'smallest=' + smallest,
                     'texts=' + texts, 'charts=' + charts, 'tables=' + tables].join(';');
  document.body.appendChild(pre);
});
)";

// The trends page and the index with the history's summary, at a phone's
// width and a desktop's: no text under 12px, nothing sticking out sideways,
// each chart with its table.
TEST_F(SiteBrowser, TheTrendsPageAndTheIndexReadOnAPhone) {
  dir.MakeDir("hist");
  for (int day = 1; day <= 3; ++day) {
    const std::string d = "2027-01-0" + std::to_string(day);
    dir.Write("hist/" + d + ".json",
              R"({"schema_version": 1, "run": {"date": ")" + d +
                  R"(", "time": "06:00:00"}, "bbs_name": "B", "file_listing": {"files": 1,
                  "bytes": 1, "areas": 1, "downloads": )" +
                  std::to_string(10 * day) + R"(}, "history": {"calls_per_day": [{"date": ")" + d +
                  R"(", "calls": 5, "hours": [0,0,0,0,0,0,0,0,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}],
                  "new_files": [{"area": 1, "area_name": "A", "file": "F.ZIP", "bytes": 9,
                  "description": "d"}]}})");
  }
  ProgramResult r = RunSite(dir, "../trends", {"--history", dir / "hist"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<int> widths = {375, 1280};
  const std::vector<std::string> pages = {"trends.html", "index.html"};
  std::string frames;
  for (const std::string& page : pages) {
    dir.Write("trends/measure-" + page, WithScript(dir.Read("trends/" + page), kSmallestText));
    for (int width : widths) {
      frames += "<iframe data-page=\"" + page + "\" width=\"" + std::to_string(width) +
                "\" height=\"700\" src=\"measure-" + page + "\"></iframe>\n";
    }
  }
  dir.Write("trends/measure.html", "<!DOCTYPE html>\n<html><body>\n" + frames + "<script>" +
                                       kCollect + "</script>\n</body></html>\n");
  const std::string out = dir / "dom.html";
  ASSERT_EQ(
      RunChromium(FindChromium(), dir / "profile",
                  "--allow-file-access-from-files --window-size=1400,900 --dump-dom >'" + out + "'",
                  "file://" + (dir / "trends/measure.html"), dir / "log"),
      0)
      << dir.Read("log");
  const std::vector<std::string> lines = Lines(ElementText(dir.Read("dom.html"), "vornix-results"));
  ASSERT_EQ(lines.size(), pages.size() * widths.size()) << dir.Read("log");
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::vector<std::string> f = Split(line, '|');
    ASSERT_EQ(f.size(), 3u);
    std::map<std::string, std::string> m;
    for (const std::string& pair : Split(f[2], ';')) {
      size_t eq = pair.find('=');
      if (eq != std::string::npos) m[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    ASSERT_EQ(m["innerWidth"], f[1]);
    EXPECT_LE(std::stoi(m["scrollWidth"]), std::stoi(f[1]));
    EXPECT_GT(std::stoi(m["texts"]), 3);
    EXPECT_GE(std::stod(m["smallest"]), 12.0);
    EXPECT_EQ(m["charts"], m["tables"]);
    EXPECT_EQ(m["charts"], f[0] == "trends.html" ? "6" : "1");
  }
}

}  // namespace
}  // namespace vornix::testing
