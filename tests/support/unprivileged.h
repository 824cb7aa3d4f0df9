// Tests that need file permissions to stop them: root passes every
// permission, so as root they skip, and the test runner runs them once more
// as an unprivileged user (tests/run_unprivileged.sh). Their suites' names
// end in "Unprivileged", which is how the runner finds them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#define VORNIX_SKIP_AS_ROOT()                                          \
  do {                                                                 \
    if (geteuid() == 0)                                                \
      GTEST_SKIP() << "permissions do not stop root; the runner runs " \
                      "this again as an unprivileged user";            \
  } while (false)
