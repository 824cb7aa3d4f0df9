// Fault injection for tests: makes the nth file operation of a kind (counted
// from the call, optionally only on host paths containing a text) fail with a
// chosen DOS error number, so a test can prove a failure at step k loses nothing.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

enum class FaultOp { kOpen, kCreate, kRead, kWrite, kClose, kRename, kErase };

void InjectFault(FaultOp op, int nth, int code, std::string pathContains = "");
void ClearFaults();

// Called by the file layer before each operation; throws the injected IoError.
void CheckFault(FaultOp op, std::string_view hostPath);

}  // namespace vornix
