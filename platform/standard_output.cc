/*
 * Flushes straight after writing, so that a failure surfaces in this call.
 */
#include "platform/standard_output.h"

#include <cerrno>

#include "platform/io_error.h"

namespace vornix {

void WriteToStandardOutput(std::string_view bytes, std::FILE* out) {
  errno = 0;
  const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
  if (std::fflush(out) == 0 && written == bytes.size()) return;
  const int err = errno;
  // The error flag is sticky: left set on stdout, it would still show in StandardOutputFailure's
  // ferror check.
  std::clearerr(out);
  if (err == EPIPE) return;
  throw ErrnoError(err == 0 ? EIO : err, IoKind::kWrite, "standard output");
}

}  // namespace vornix
