/*
 * Keeps one process-wide list of planned failures, which CheckFault counts down as matching
 * operations come by.
 */
#include "platform/faults.h"

#include <vector>

#include "platform/io_error.h"

namespace vornix {

namespace {
struct Fault {
  FaultOp op;
  int remaining;
  int code;
  std::string pathContains;
};
std::vector<Fault>& Faults() {
  static std::vector<Fault> faults;
  return faults;
}
}  // namespace

void InjectFault(FaultOp op, int nth, int code, std::string pathContains) {
  Faults().push_back({op, nth, code, std::move(pathContains)});
}

void ClearFaults() {
  Faults().clear();
}

void CheckFault(FaultOp op, std::string_view hostPath) {
  auto& faults = Faults();
  if (faults.empty()) return;
  for (size_t i = 0; i < faults.size(); ++i) {
    Fault& f = faults[i];
    if (f.op != op || hostPath.find(f.pathContains) == std::string_view::npos) continue;
    // With nth 3, two matching operations pass and the third throws. The fault is erased first, so
    // it fires once; faults later in the list do not count that operation.
    if (--f.remaining == 0) {
      int code = f.code;
      faults.erase(faults.begin() + i);
      throw IoError(code, std::string(hostPath));
    }
  }
}

}  // namespace vornix
