// Symbolic links "another user made", for the tests of what a program
// follows: as root a test gives a link any owner (lchown), so the suite,
// which CI runs as root, plants them as nobody would. Not as root those
// tests skip, as only root can give a link another owner.
#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vornix::testing {

// The user who plants: nobody (65534 where there is no such entry).
inline uid_t OtherUser() {
  const passwd* nobody = getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

// A link at path with the text target, owned by owner.
inline void PlantLink(const std::string& target, const std::string& path, uid_t owner) {
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path << ": " << std::strerror(errno);
  ASSERT_EQ(lchown(path.c_str(), owner, gid_t(-1)), 0) << path << ": " << std::strerror(errno);
}

}  // namespace vornix::testing

#define VORNIX_SKIP_UNLESS_ROOT()                                                \
  do {                                                                           \
    if (geteuid() != 0)                                                          \
      GTEST_SKIP() << "only root can plant a link as another user (CI runs the " \
                      "suite as root)";                                          \
  } while (false)
