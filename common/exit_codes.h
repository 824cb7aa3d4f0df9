// The exit codes every program of the system ends with, for cron mail and
// monitoring. A failed file operation ends with its DOS error number instead
// (2, 3, 4, 5, 17, 100, 101, ...), which none of these codes collides with.
#pragma once

namespace vornix {

inline constexpr int kExitDone = 0;
// The usage screen was shown: a refused command line, or no configuration file.
inline constexpr int kExitUsage = 1;
// The run completed, but a selected node's statistics record lies beyond the
// end of the configuration file ("Critical Error.  Config file not set up
// correctly!"): that node was neither counted nor trimmed.
inline constexpr int kExitIncomplete = 65;
// Another program holds the configuration file's lock; nothing was changed.
inline constexpr int kExitBusy = 75;
// The configuration was refused before anything changed: a version this
// program does not read, a file shorter than the main record, a bulletin path
// that is empty or names a directory. Also a name that matches several host
// files differing only in letter case (none is picked; the run stops there).
inline constexpr int kExitBadConfig = 78;
// Neither a file operation nor a refusal: out of memory, or a fault of the
// program itself.
inline constexpr int kExitInternalError = 255;

}  // namespace vornix
