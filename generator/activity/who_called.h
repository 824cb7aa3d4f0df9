// The who-called-yesterday bulletin: every listed call of the run in time
// order, in pages of a boxed table, closed by the counts of calls and new users.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "generator/activity/caller_list.h"
#include "platform/env.h"

namespace vornix {

// Hands the bulletin's lines (code page 437, without line ends) to line.
void WriteWhoCalled(const CallerList& callers, const std::function<void(std::string_view)>& line);

// Creates (or replaces) the bulletin file; lines end in CR LF.
void WriteWhoCalled(Env& env, const CallerList& callers, const std::string& bulletinName);

}  // namespace vornix
