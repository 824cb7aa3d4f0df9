// The one way each program's main() ends: runs the program's body and turns
// whatever stops it into one report on standard error and an exit code, after
// giving the terminal back.
#pragma once

#include <functional>
#include <string_view>

namespace vornix {

// Runs body and returns its exit code. A failed file operation (IoError) is
// reported as its "Runtime error n: ..." line and ends with its number; a
// ProgramError with its message and code; running out of memory and any other
// exception with a line "program: ..." and kExitInternalError (out of memory
// names the file that was being read, see reading_scope.h). restore, when
// given, runs before the report (it must not throw). SIGXFSZ is ignored, so
// that a file size limit stops a write as a full disk does (error 101).
int RunMain(std::string_view program, const std::function<int()>& body,
            const std::function<void()>& restore = {});

}  // namespace vornix
