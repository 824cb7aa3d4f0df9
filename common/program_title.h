// The generator's title line: shown on the usage and status screens and
// written at the foot of the bulletins that carry display codes.
#pragma once

#include <string_view>

namespace vornix {

// At most 40 characters; its first 12 ("Vornix v4.1 ") are the status screen's short title.
inline constexpr std::string_view kProgramTitle = "Vornix v4.1 - BBS Bulletin Generator";
// The makers' credit, after the title on the usage screen.
inline constexpr std::string_view kProgramCredit = " - by Brellan BBS";
// Where help and updates come from (usage screen).
inline constexpr std::string_view kHelpLine =
    "   Help and updates: see the README shipped with Vornix.";

}  // namespace vornix
