// The bar chart's place, checked before a run changes anything: an empty
// BarChartPath, or one that names a directory, would stop the run halfway
// with an error that names no setting.
#pragma once

#include <string_view>

#include "platform/env.h"

namespace vornix {

// The setting's name as the editor's Paths dialog shows it.
inline constexpr std::string_view kBarChartCaption = "Path\\Name of BarChart";

// Throws ProgramError (kExitBadConfig) naming the setting when path is empty
// or names a directory ("Path\Name of BarChart is empty").
void CheckBarChartPath(Env& env, std::string_view path);

}  // namespace vornix
