#include "tools/view/view_command.h"

namespace vornix {

const char kViewUsage[] =
    "Usage: vornixview [--no-pause] FILE...      show bulletins on this terminal\n"
    "       vornixview --text FILE...            print them as plain UTF-8 text\n"
    "       vornixview --html OUT.html FILE...   write them as one HTML page\n"
    "\n"
    "Shows bulletins written in code page 437 with the BBS display codes @CLS@,\n"
    "@PAUSE@ and @XY@ (colours). On a terminal each @PAUSE@ waits for a key\n"
    "(N skips to the next bulletin, Q quits) unless --no-pause is given or\n"
    "the output is not a terminal.\n";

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
    } else if (a == "--no-pause") {
      command.noPause = true;
    } else if (a == "--text" || a == "--html" || a.starts_with("--html=")) {
      if (modeGiven) return std::nullopt;
      modeGiven = true;
      if (a == "--text") {
        command.mode = ViewMode::kText;
        continue;
      }
      command.mode = ViewMode::kHtml;
      if (a == "--html") {
        if (++i == args.size()) return std::nullopt;
        command.htmlOut = args[i];
      } else {
        command.htmlOut = a.substr(7);
      }
      if (command.htmlOut.empty()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!command.help && command.files.empty()) return std::nullopt;
  return command;
}

}  // namespace vornix
