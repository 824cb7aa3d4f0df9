// What the file layer's parts share about host paths (not for use outside
// platform/).
#pragma once

#include <string>
#include <string_view>

namespace vornix {

bool HostIsDirectory(const std::string& hostPath);
// What stands in the way of the directories of hostPath: "/srv/bbs does not
// exist", "/srv/x is not a directory"; empty when they are all there.
std::string MissingDirectoryReason(const std::string& hostPath);
// Throws the IoError for a failed open of hostPath (dosName as the program
// named it): ENOENT or ENOTDIR means "path not found" with the directory that
// is missing when one is, else the host's error; a drive letter that no
// VORNIX_DRIVE_X maps gets a hint.
[[noreturn]] void ThrowOpenError(int err, const std::string& hostPath, std::string_view dosName);

}  // namespace vornix
