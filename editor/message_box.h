// A message the sysop acknowledges with "O~K~": why something the editor was
// asked to do did not happen.
#pragma once

#include <string_view>

#include "editor/ui/application.h"

namespace vornix {

// text is broken at "\n" and wrapped at blanks to the box's width (56
// columns, at most seven lines).
void ShowMessage(ui::Application& app, std::string_view title, std::string_view text);

}  // namespace vornix
