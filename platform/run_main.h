// The one way each program's main() ends: runs the program's body and turns
// whatever stops it into one report on standard error and an exit code, after
// giving the terminal back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io_error.h"

namespace vornix {

// Runs body and returns its exit code. A failed file operation (IoError) is
// reported as its "Runtime error n: ..." line and ends with its number; a
// ProgramError with its message and code; running out of memory and any other
// exception with a line "program: ..." and kExitInternalError (out of memory
// names the file that was being read, see reading_scope.h). restore, when
// given, runs before the report (it must not throw). SIGXFSZ is ignored, so
// that a file size limit stops a write as a full disk does (error 101).
//
// What the body wrote to standard output must have reached it: when a write
// there failed (a full disk, a closed descriptor, an I/O error), the report
// "Runtime error 101: disk write error: standard output" follows and a body
// that ended well ends with 101. A reader that went away early (vornix |
// head -1) is no failure: the output was not wanted any more. A closed
// standard output is held by /dev/full meanwhile, so that no file the
// program opens takes its place.
int RunMain(std::string_view program, const std::function<int()>& body,
            const std::function<void()>& restore = {});

// The report of a failed write to standard output, flushing it first;
// nothing when all of it was written or only its reader went away.
// wasClosed: the descriptor was closed when the program started.
std::optional<std::string> StandardOutputFailure(bool wasClosed);

// The error for a write to standard output that failed with errno err, for
// a program that stops on it at once.
IoError StandardOutputError(int err);

}  // namespace vornix
