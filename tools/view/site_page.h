// The pages of the bulletin web site: one page per bulletin and the index
// that links them. Each page is self-contained (its style sheet inside,
// nothing fetched from elsewhere) and escapes everything it shows. A
// bulletin's 80 x 25 screens stay a character grid that shrinks with the
// width of the window down to 12px letters; on a phone a screen then
// scrolls sideways inside its box.
#pragma once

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

// A bulletin's own page: a link back to the index, its title, when it was
// written and its screens. bytes are the bulletin file's bytes. Pauses show
// as nothing unless showPauses.
std::string BulletinPage(std::string_view siteTitle, std::string_view title, BulletinKind kind,
                         std::string_view bytes, const DateTime& written, bool showPauses);

struct IndexEntry {
  std::string title;
  std::string pageName;
  DateTime written;
};

// The index: the site title, when the newest bulletin was written, the bar
// chart's screens when barChart holds its bytes, the trends' summary (HTML)
// when there is a history, and a link to each page with the time its
// bulletin was written, in the order given.
std::string IndexPage(std::string_view siteTitle, const std::vector<IndexEntry>& entries,
                      const std::optional<std::string>& barChart, bool showPauses,
                      const std::optional<std::string>& trends = std::nullopt);

// The head of every page (its style sheet inside) and the opening body tag.
void AppendPageHead(std::string& page, std::string_view title);

}  // namespace vornix
