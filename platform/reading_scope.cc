/*
 * Keeps each thread's open scopes as a linked list through outer_, innermost first, and copies a
 * path into a fixed buffer that outlives the scope.
 */
#include "platform/reading_scope.h"

#include <algorithm>
#include <cstring>

namespace vornix {

namespace {
// The programs are single-threaded; a thread of a test has its own.
thread_local const ReadingScope* innermost = nullptr;
char outOfMemoryIn[4096];
}  // namespace

ReadingScope::ReadingScope(std::string hostPath) : path_(std::move(hostPath)), outer_(innermost) {
  innermost = this;
}

ReadingScope::~ReadingScope() {
  // Correct only when scopes end in the reverse order of their making, as locals do.
  innermost = outer_;
}

const std::string* FileBeingRead() {
  return innermost ? &innermost->path_ : nullptr;
}

void NoteMemoryRanOutIn(std::string_view hostPath) {
  // Longer paths are cut to 4095 bytes, leaving room for the terminator.
  const size_t n = std::min(hostPath.size(), sizeof outOfMemoryIn - 1);
  if (n > 0) std::memcpy(outOfMemoryIn, hostPath.data(), n);
  outOfMemoryIn[n] = '\0';
}

void NoteMemoryRanOut() {
  const std::string* file = FileBeingRead();
  NoteMemoryRanOutIn(file ? std::string_view(*file) : std::string_view());
}

const char* FileWhereMemoryRanOut() {
  return outOfMemoryIn;
}

void ForgetWhereMemoryRanOut() {
  outOfMemoryIn[0] = '\0';
}

}  // namespace vornix
