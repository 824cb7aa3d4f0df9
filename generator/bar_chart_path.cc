/*
 * Stops a run with a configuration error when the bar chart path is empty or a directory; a path
 * that passes need not exist yet.
 */
#include "generator/bar_chart_path.h"

#include <string>

#include "common/exit_codes.h"
#include "platform/dos_path.h"
#include "platform/io_error.h"
#include "platform/program_error.h"

namespace vornix {

void CheckBarChartPath(Env& env, std::string_view path) {
  const std::string caption(kBarChartCaption);
  if (path.empty()) throw ProgramError(kExitBadConfig, caption + " is empty");
  if (env.IsDirectory(path)) {
    throw ProgramError(kExitBadConfig,
                       caption + " names a directory: " + EscapeControls(HostPath(path)));
  }
}

}  // namespace vornix
