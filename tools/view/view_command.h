// The vornixview command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vornix {

enum class ViewMode { kTerminal, kText, kHtml, kSite };

struct ViewCommand {
  ViewMode mode = ViewMode::kTerminal;
  bool noPause = false;
  bool help = false;
  bool version = false;
  bool showPauses = false;  // kSite: pauses as dividers
  std::string htmlOut;      // kHtml: the page to write
  std::string siteDir;      // kSite: the directory of the pages
  std::string historyDir;   // kSite: vornix --history's directory, for the trends and the feed
  // The bulletins; for kSite at most one, the configuration file.
  std::vector<std::string> files;
};

// Parses the arguments after the program name; nothing when they are refused.
// Options may stand anywhere before "--"; everything after it is a file.
// --pauses goes only with --site.
std::optional<ViewCommand> ParseViewCommand(const std::vector<std::string>& args);

extern const char kViewUsage[];

}  // namespace vornix
