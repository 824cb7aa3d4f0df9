// When a file was last written, for tools that tell when a bulletin was made.
#pragma once

#include <optional>
#include <string_view>

#include "common/stamp.h"
#include "platform/env.h"

namespace vornix {

// The file's modification time in the host's local time (seconds included),
// or nothing when the name finds no file (through env). Never throws.
std::optional<DateTime> FileWrittenAt(Env& env, std::string_view dosName);

}  // namespace vornix
