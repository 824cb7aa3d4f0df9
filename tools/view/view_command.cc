#include "tools/view/view_command.h"

namespace vornix {

const char kViewUsage[] =
    "Usage: vornixview [--no-pause] FILE...      show bulletins on this terminal\n"
    "       vornixview --text FILE...            print them as plain UTF-8 text\n"
    "       vornixview --html OUT.html FILE...   write them as one HTML page\n"
    "       vornixview --site OUTDIR [--pauses] [--history DIR] [config.cfg]\n"
    "                                            write the day's bulletins as a web site\n"
    "       vornixview --help | --version\n"
    "\n"
    "Shows bulletins written in code page 437 with the BBS display codes @CLS@,\n"
    "@PAUSE@ and @XY@ (colours). On a terminal each @PAUSE@ waits for a key\n"
    "(N skips to the next bulletin, Q quits) unless --no-pause is given or\n"
    "the output is not a terminal.\n"
    "\n"
    "--site finds every bulletin that the configuration (VORNIXNT.CFG unless\n"
    "named) says vornix writes and makes OUTDIR/index.html and a page for each;\n"
    "pauses show as nothing there unless --pauses is given. With --history DIR\n"
    "(the directory of vornix --history) it adds trends.html and the Atom feed\n"
    "new-files.xml.\n"
    "\n"
    "See man vornixview.\n";

std::optional<ViewCommand> ParseViewCommand(const std::vector<std::string>& args) {
  ViewCommand command;
  bool modeGiven = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      command.files.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      command.help = true;
    } else if (a == "--version") {
      command.version = true;
    } else if (a == "--no-pause") {
      command.noPause = true;
    } else if (a == "--pauses") {
      command.showPauses = true;
    } else if (a == "--history" || a.starts_with("--history=")) {
      if (!command.historyDir.empty()) return std::nullopt;
      if (a == "--history") {
        if (++i == args.size()) return std::nullopt;
        command.historyDir = args[i];
      } else {
        command.historyDir = a.substr(10);
      }
      if (command.historyDir.empty()) return std::nullopt;
    } else if (a == "--text") {
      if (modeGiven) return std::nullopt;
      modeGiven = true;
      command.mode = ViewMode::kText;
    } else if (a == "--html" || a.starts_with("--html=") || a == "--site" ||
               a.starts_with("--site=")) {
      if (modeGiven) return std::nullopt;
      modeGiven = true;
      const bool site = a.starts_with("--site");
      command.mode = site ? ViewMode::kSite : ViewMode::kHtml;
      std::string& out = site ? command.siteDir : command.htmlOut;
      if (a == "--html" || a == "--site") {
        if (++i == args.size()) return std::nullopt;
        out = args[i];
      } else {
        out = a.substr(7);
      }
      if (out.empty()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (command.help || command.version) return command;
  if (command.showPauses && command.mode != ViewMode::kSite) return std::nullopt;
  if (!command.historyDir.empty() && command.mode != ViewMode::kSite) return std::nullopt;
  if (command.mode == ViewMode::kSite) {
    if (command.files.size() > 1) return std::nullopt;
  } else if (command.files.empty()) {
    return std::nullopt;
  }
  return command;
}

}  // namespace vornix
