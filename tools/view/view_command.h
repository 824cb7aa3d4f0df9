// The vornixview command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vornix {

enum class ViewMode { kTerminal, kText, kHtml };

struct ViewCommand {
  ViewMode mode = ViewMode::kTerminal;
  bool noPause = false;
  bool help = false;
  std::string htmlOut;  // kHtml: the page to write
  std::vector<std::string> files;
};

// Parses the arguments after the program name; nothing when they are refused.
// Options may stand anywhere before "--"; everything after it is a file.
std::optional<ViewCommand> ParseViewCommand(const std::vector<std::string>& args);

extern const char kViewUsage[];

}  // namespace vornix
