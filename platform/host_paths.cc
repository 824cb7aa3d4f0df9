#include "platform/host_paths.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/io_error.h"

namespace vornix {

std::string ParentOf(const std::string& hostPath) {
  std::string p = hostPath;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

bool HostIsDirectory(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ThrowOpenError(int err, const std::string& hostPath) {
  int code = DosErrorFromErrno(err, IoKind::kOpen);
  if (err == ENOENT && !HostIsDirectory(ParentOf(hostPath))) code = dos_error::kPathNotFound;
  throw IoError(code, hostPath);
}

}  // namespace vornix
