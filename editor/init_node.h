// Init Node: resets one node's statistics record (nodes 1 .. 16) in the file
// at once, after a question. It does not touch the loaded records and does
// not set Modified. When another program holds the configuration file, a
// message says so and nothing is written.
#pragma once

#include "editor/editor_state.h"
#include "editor/ui/application.h"

namespace vornix {

void InitNode(ui::Application& app, const EditorState& state);

}  // namespace vornix
