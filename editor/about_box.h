// The About box: the product and its makers; it changes nothing.
#pragma once

#include "editor/ui/application.h"

namespace vornix {

void ShowAbout(ui::Application& app);

}  // namespace vornix
