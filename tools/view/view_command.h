// The vornixview command line.
#pragma once

#include <string>
#include <vector>

namespace vornix {

enum class ViewMode { kTerminal, kText, kHtml, kSite };

// --color=WHEN: colours on the terminal always, never, or when standard
// output is a terminal and NO_COLOR is not set.
enum class ColourWhen { kAuto, kAlways, kNever };

struct ViewCommand {
  ViewMode mode = ViewMode::kTerminal;
  bool noPause = false;
  bool help = false;
  bool version = false;
  bool showPauses = false;  // kSite: pauses as dividers
  ColourWhen colour = ColourWhen::kAuto;
  // Not empty when the command line is refused: what was refused.
  std::string refusal;
  std::string htmlOut;  // kHtml: the page to write
  std::string siteDir;  // kSite: the directory of the pages
  // kSite: vornix --history's directory, for the trends and the feed.
  std::string historyDir;
  // The bulletins; for kSite at most one, the configuration file.
  std::vector<std::string> files;
};

// Parses the arguments after the program name; a refused command line has
// its refusal set. Options may stand anywhere before "--"; everything after
// it is a file. --pauses goes only with --site, --color only with showing on
// the terminal.
ViewCommand ParseViewCommand(const std::vector<std::string>& args);

// Whether the terminal output carries colours. noColour is the NO_COLOR
// variable (nullptr when unset); set and not empty, it turns them off
// unless --color=always asks for them.
bool UseColours(ColourWhen when, bool stdoutIsTerminal, const char* noColour);

extern const char kViewUsage[];

}  // namespace vornix
