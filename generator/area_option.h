// The /F=n option: the file-area module alone, for one area, with the area
// number as the bulletins' file name extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/config_record.h"

namespace vornix {

inline constexpr int kFirstArea = 1;
inline constexpr int kLastArea = 999;

// If path contains a ".", the text after its first "." becomes extension;
// otherwise "." and extension are appended. The result is cut to 67.
// SetExtension("C:\\BBS.DIR\\FILES.LST", "007") == "C:\\BBS.007".
std::string SetExtension(std::string_view path, std::string_view extension);

// The area number after the first "/F=" in optionText: the characters up to
// the next blank (at least one), of which the first four count. Nothing when
// they are not a number in 1..999.
std::optional<int> ParseAreaNumber(std::string_view optionText);

// Why ParseAreaNumber refused the option, for the line after the usage
// screen: "/F=ABC is not a file area (a number from 1 to 999)".
std::string AreaOptionRefusal(std::string_view optionText);

// Rewrites the in-memory configuration for a /F= run: only area n, only the
// file list (and with /T the top files), both with extension n as three
// digits; every other function off. False when the area number is refused
// (the caller shows the usage screen); config is then unchanged.
bool ApplyAreaOption(std::string_view optionText, ConfigRecord& config);

}  // namespace vornix
