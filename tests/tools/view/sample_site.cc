/*
 * Makes a sample BBS with the real programs, runs the viewer on it and turns its pages back into
 * plain text. MakeSampleBbs has to succeed before RunSite, which works in the bbs directory it
 * leaves behind. ScreenText and PageTitle then undo the page's markup through Decoded, so that a
 * test can compare what a reader would see.
 */
#include "tests/tools/view/sample_site.h"

#include "common/cp437.h"

namespace vornix::testing {

// The generator runs inside the bbs directory that vornixsample has just made, so the order is
// fixed. An empty result means success; otherwise it is the failed program's name and its error
// output.
std::string MakeSampleBbs(const TempDir& dir) {
  ProgramResult made = RunProgram("vornixsample", {"bbs", "--days", "1"}, dir.path());
  if (made.exitCode != 0) return "vornixsample: " + made.err;
  ProgramResult run = RunProgram("vornix", {}, dir / "bbs");
  if (run.exitCode != 0) return "vornix: " + run.err;
  return {};
}

std::vector<std::string> SamplePageNames() {
  // Listed in the order the pages are made, with the index last, and not sorted. A test that
  // compares it with a directory listing has to sort it first.
  return {"whoyest.html",   "stats-all.html", "stats-001.html", "stats-002.html", "stats-003.html",
          "stats-004.html", "topupdn.html",   "topcalls.html",  "birthdays.html", "topfiles.html",
          "filelist.html",  "barchart.html",  "index.html"};
}

std::string SampleBarChart() {
  std::string chart = "@CLS@\r\n@0F@                              Calls per hour\r\n";
  for (int row = 0; row < 8; ++row) {
    chart += " @1E@";
    // Each hour takes three columns, 72 in all. In row 0, hour 1 gives 7 and draws a bar, while
    // hour 0 gives 0 and leaves a gap.
    for (int hour = 0; hour < 24; ++hour)
      chart += (hour * 7 + row * 3) % 8 > row ? "\xDB\xDB " : "   ";
    chart += "@07@\r\n";
  }
  chart += "@PAUSE@\r\n";
  return chart;
}

ProgramResult RunSite(const TempDir& dir, const std::string& outDir,
                      const std::vector<std::string>& more, const std::vector<std::string>& env) {
  std::vector<std::string> args = {"--site", outDir};
  args.insert(args.end(), more.begin(), more.end());
  // The zone is fixed so that the times on the pages do not depend on the machine. The caller's
  // variables come after it.
  std::vector<std::string> fullEnv = {"TZ=UTC"};
  fullEnv.insert(fullEnv.end(), env.begin(), env.end());
  return RunProgram("vornixview", args, dir / "bbs", fullEnv);
}

namespace {

std::string Decoded(std::string_view html) {
  std::string out;
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      size_t end = html.find('>', i);
      // A tag is dropped whole, and one that is never closed takes the rest of the text with it.
      i = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (html[i] == '&') {
      size_t end = html.find(';', i);
      // Takes in the "&" and the ";". Entities are replaced in one pass, so "&amp;lt;" becomes
      // "&lt;" and is not decoded again. One that is not in the list stays as written.
      std::string_view entity = html.substr(i, end - i + 1);
      if (entity == "&amp;")
        out += '&';
      else if (entity == "&lt;")
        out += '<';
      else if (entity == "&gt;")
        out += '>';
      else if (entity == "&quot;")
        out += '"';
      else if (entity == "&#39;")
        out += '\'';
      else if (entity == "&#x2500;")
        AppendUtf8(out, 0x2500);
      else
        out += entity;
      i = end + 1;
      continue;
    }
    out += html[i++];
  }
  return out;
}

}  // namespace

std::string ScreenText(const std::string& page) {
  std::string text;
  // The screens are joined in page order. Pause bars and headings stand outside <pre> and are left
  // out.
  for (size_t at = page.find("<pre>\n"); at != std::string::npos;
       at = page.find("<pre>\n", at + 1)) {
    size_t from = at + 6;  // the newline after <pre> is no part of the text
    text += Decoded(std::string_view(page).substr(from, page.find("</pre>", from) - from));
  }
  return text;
}

std::string PageTitle(const std::string& page) {
  size_t from = page.find("<title>"), to = page.find("</title>");
  // A page without a complete title gives an empty string.
  if (from == std::string::npos || to == std::string::npos) return {};
  return Decoded(std::string_view(page).substr(from + 7, to - from - 7));
}

}  // namespace vornix::testing
