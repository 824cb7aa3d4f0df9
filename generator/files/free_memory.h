// The scan's low-memory guard: the listing scan ends early, rather than fail,
// when less than 1000 bytes of memory remain. The host is asked only every
// few thousand passes; in between the last answer stands.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/env.h"

namespace vornix::files {

// Answers "is memory short?" once per pass of the scan.
using MemoryShortTest = std::function<bool()>;

inline constexpr uint64_t kMinimumFreeMemory = 1000;

class FreeMemoryGuard {
 public:
  static constexpr uint32_t kPassesPerCheck = 4096;
  explicit FreeMemoryGuard(Env& env) : env_(env) {}
  bool operator()();

 private:
  Env& env_;
  uint32_t passesLeft_ = 0;
  bool short_ = false;
};

}  // namespace vornix::files
