#include "platform/absolute_dir.h"

#include <filesystem>
#include <system_error>

#include "platform/dos_path.h"
#include "platform/io_error.h"

namespace vornix {

std::string AbsoluteDirectory(Env& env, std::string_view dosName) {
  std::string host = env.HostPath(dosName);
  std::error_code ec;
  // Absolute first: weakly_canonical leaves a relative path that does not exist yet relative.
  std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(host, ec), ec);
  if (ec) throw ErrnoError(ec.value(), IoKind::kOpen, host, UnmappedDriveHint(dosName));
  std::string path = resolved.string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace vornix
