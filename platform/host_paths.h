// What the file layer's parts share about host paths (not for use outside
// platform/).
#pragma once

#include <string>

namespace vornix {

// The directory part of a host path: "." for a bare name, "/" at the root.
std::string ParentOf(const std::string& hostPath);
bool HostIsDirectory(const std::string& hostPath);
// Throws the IoError for a failed open of hostPath: ENOENT means "file not
// found" when the directory is there, else "path not found".
[[noreturn]] void ThrowOpenError(int err, const std::string& hostPath);

}  // namespace vornix
