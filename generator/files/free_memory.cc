/*
 * Polls available memory on calls 1, 4097 and so on, repeating short_ in between.
 */
#include "generator/files/free_memory.h"

namespace vornix::files {

bool FreeMemoryGuard::operator()() {
  if (passesLeft_ == 0) {
    short_ = env_.AvailableMemory() < kMinimumFreeMemory;
    passesLeft_ = kPassesPerCheck;
  }
  --passesLeft_;
  return short_;
}

}  // namespace vornix::files
