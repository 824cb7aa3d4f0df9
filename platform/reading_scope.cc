#include "platform/reading_scope.h"

namespace vornix {

namespace {
// The programs are single-threaded; a thread of a test has its own.
thread_local const ReadingScope* innermost = nullptr;
}  // namespace

ReadingScope::ReadingScope(std::string hostPath) : path_(std::move(hostPath)), outer_(innermost) {
  innermost = this;
}

ReadingScope::~ReadingScope() {
  innermost = outer_;
}

const std::string* FileBeingRead() {
  return innermost ? &innermost->path_ : nullptr;
}

}  // namespace vornix
