// The scratch directory of a fuzz target whose reader only takes a file name:
// one TempDir (tests/support) per process, in $VORNIX_FUZZ_SCRATCH or else
// /dev/shm when there is one (no disk traffic), removed with everything in it
// when the process ends.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace vornix::fuzz {

inline const testing::TempDir& Scratch() {
  // fuzz/run.sh names a directory it clears afterwards, so a crashed run
  // leaves nothing behind.
  static const testing::TempDir dir([] {
    struct stat st;
    const char* given = std::getenv("VORNIX_FUZZ_SCRATCH");
    if (given && *given) return std::string(given);
    return std::string(stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
  }());
  return dir;
}

}  // namespace vornix::fuzz
