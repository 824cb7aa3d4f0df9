/*
 * Explains a failed open: the directories of the host path are tried from the root down, and the
 * first obstacle, if there is one, becomes the reason in the IoError thrown.
 */
#include "platform/host_paths.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/io_error.h"

namespace vornix {

// The first directory of hostPath that is missing or is no directory.
std::string MissingDirectoryReason(const std::string& hostPath) {
  // Starting at 1 skips the root slash, and the last component is not tried: /srv/bbs/a.dat checks
  // /srv, then /srv/bbs.
  for (size_t slash = hostPath.find('/', 1); slash != std::string::npos;
       slash = hostPath.find('/', slash + 1)) {
    const std::string dir = hostPath.substr(0, slash);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
      if (errno == ENOENT) return dir + " does not exist";
      return dir + ": " + ErrnoReason(errno);
    }
    if (!S_ISDIR(st.st_mode)) return dir + " is not a directory";
  }
  return {};
}

bool HostIsDirectory(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ThrowOpenError(int err, const std::string& hostPath, std::string_view dosName) {
  std::string hint = UnmappedDriveHint(dosName);
  if (err == ENOENT || err == ENOTDIR) {
    std::string reason = MissingDirectoryReason(hostPath);
    // With no obstacle found, the errno alone decides the number below.
    if (!reason.empty()) throw IoError(dos_error::kPathNotFound, hostPath, reason, hint);
  }
  throw ErrnoError(err, IoKind::kOpen, hostPath, hint);
}

}  // namespace vornix
