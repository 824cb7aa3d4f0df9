// The confirmation box that Init Node and the save sequence ask their
// questions with.
#pragma once

#include <string_view>

#include "editor/ui/application.h"

namespace vornix {

// Shows question centred with "~Y~es" and "~N~o" (the default) and returns
// kCommandYes for Yes, kCommandCancel for No, Enter or Esc.
int AskYesNo(ui::Application& app, std::string_view question);

}  // namespace vornix
