// The pages of the bulletin web site: one page per bulletin and the index
// that links them. Each page is self-contained (its style sheet inside,
// nothing fetched from elsewhere) and escapes everything it shows. A
// bulletin's 80 x 25 screens stay a character grid that shrinks with the
// width of the window down to 12px letters; on a phone a screen then
// scrolls sideways inside its box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stamp.h"
#include "tools/view/site_bulletins.h"

namespace vornix {

inline constexpr std::string_view kIndexPageName = "index.html";

// The site's title: the BBS's name (CP437) as UTF-8 without leading or
// trailing blanks; "BBS bulletins" when that leaves nothing.
std::string SiteTitle(std::string_view bbsNameCp437);

// "2026-12-15 04:30", as the pages show when a bulletin was written.
std::string WrittenText(const DateTime& t);

// What a page is written to, piece by piece as it is made.
using PageWrite = std::function<void(std::string_view)>;

// A bulletin file's bytes: each call gives take all of them from the start,
// piece by piece. A page reads a bulletin twice, first for the width of its
// screens, then to write them, so that it never holds the bulletin whole.
using BulletinBytes = std::function<void(const std::function<void(std::string_view)>& take)>;

// The width of a bulletin's screens in columns: its widest line, from 80 (the
// caller's screen) up to 132.
int ScreenColumns(BulletinKind kind, const BulletinBytes& bytes);

// A bulletin as a page shows it.
struct PageScreens {
  BulletinKind kind = BulletinKind::kDisplayCodes;
  int columns = 80;     // ScreenColumns(kind, bytes)
  BulletinBytes bytes;  // read once more to write the screens
};

// A bulletin's own page: a link back to the index, its title, when it was
// written and its screens. Pauses show as nothing unless showPauses. Memory
// stays bounded whatever the bulletin's size.
void WriteBulletinPage(const PageWrite& write, std::string_view siteTitle, std::string_view title,
                       const PageScreens& screens, const DateTime& written, bool showPauses);

// The same page as a text; bytes are the bulletin file's bytes.
std::string BulletinPage(std::string_view siteTitle, std::string_view title, BulletinKind kind,
                         std::string_view bytes, const DateTime& written, bool showPauses);

struct IndexEntry {
  std::string title;
  std::string pageName;
  DateTime written;
};

// The index: the site title, when the newest bulletin was written, the bar
// chart's screens when there is a bar chart, the trends' summary (HTML)
// when there is a history, and a link to each page with the time its
// bulletin was written, in the order given.
void WriteIndexPage(const PageWrite& write, std::string_view siteTitle,
                    const std::vector<IndexEntry>& entries, const PageScreens* barChart,
                    bool showPauses, const std::optional<std::string>& trends = std::nullopt);

// The same page as a text; barChart holds the bar chart's bytes.
std::string IndexPage(std::string_view siteTitle, const std::vector<IndexEntry>& entries,
                      const std::optional<std::string>& barChart, bool showPauses,
                      const std::optional<std::string>& trends = std::nullopt);

// The head of every page (its style sheet inside) and the opening body tag.
void AppendPageHead(std::string& page, std::string_view title);

}  // namespace vornix
