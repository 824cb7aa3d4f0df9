// The memory's Env answers as the host's does for the calls on host paths:
// each check runs on a temporary host directory and on a directory in memory.
#include "tests/support/memory_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/env.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

// Runs one set of file operations against two Env implementations, so that a difference between
// them shows as a failure in one run only. The constructor points env_ and dir_ at the host or the
// memory, and the tests go through env() and At() without knowing which they got. Make and Read
// move whole files through the same Env, and ErrorOf turns a thrown IoError into a number to
// compare. Each test gets a fixture of its own, so names such as A and B start out free.
class MemoryEnvTest : public ::testing::TestWithParam<bool> {
 protected:
  MemoryEnvTest() {
    if (GetParam()) {
      memory_.MakeDirectories("/m");
      env_ = &memory_;
      dir_ = "/m";
    } else {
      env_ = &host_;
      dir_ = temp_.path();
    }
  }
  Env& env() { return *env_; }
  const std::string& Dir() const { return dir_; }
  std::string At(const std::string& name) const { return dir_ + "/" + name; }
  void Make(const std::string& name, const std::string& bytes) {
    LiveFile file = env().CreateNew(At(name), false);
    file.Write(bytes.data(), bytes.size());
    file.Close();
  }
  std::string Read(const std::string& name) {
    LiveFile file = env().OpenLive(At(name), LiveAccess::kRead);
    std::string bytes(size_t(file.Facts().size), '\0');
    // Cut to the count ReadAt returned, so a short read leaves no zero bytes at the end.
    bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
  }
  // The DOS error a call throws; 0 when it throws none.
  template <typename Call>
  static int ErrorOf(Call call) {
    // Only IoError becomes a number; another exception goes on and fails the test.
    try {
      call();
    } catch (const IoError& e) {
      return e.code();
    }
    return 0;
  }

 private:
  testing::TempDir temp_;
  HostEnv host_;
  testing::MemoryEnv memory_;
  Env* env_ = nullptr;
  std::string dir_;
};

TEST_P(MemoryEnvTest, ALinkIsASecondNameOfTheSameFile) {
  Make("A", "one\r\n");
  env().LinkFile(At("A"), At("B"));
  ASSERT_TRUE(env().FactsOf(At("B")));
  EXPECT_EQ(env().FactsOf(At("A"))->id, env().FactsOf(At("B"))->id);
  LiveFile appending = env().OpenLive(At("B"), LiveAccess::kAppend);
  appending.Write("two\r\n", 5);
  appending.Close();
  EXPECT_EQ(Read("A"), "one\r\ntwo\r\n");
  // Five bytes from Make and five appended through B: the size seen through A is 10.
  EXPECT_EQ(env().FactsOf(At("A"))->size, 10);
  EXPECT_EQ(ErrorOf([&] { env().LinkFile(At("A"), At("B")); }), dos_error::kAccessDenied);
  EXPECT_EQ(ErrorOf([&] { env().LinkFile(At("gone"), At("C")); }), dos_error::kFileNotFound);
  EXPECT_EQ(env().ListDirectory(Dir()), (std::vector<std::string>{"A", "B"}));
}

TEST_P(MemoryEnvTest, ARenameReplacesWhatTheNewNameHeld) {
  Make("A", "new");
  Make("B", "old");
  // Taken before the rename, since afterwards A has no facts to ask for.
  const FileId a = env().FactsOf(At("A"))->id;
  env().ReplaceName(At("A"), At("B"));
  EXPECT_FALSE(env().FactsOf(At("A")));
  EXPECT_EQ(env().FactsOf(At("B"))->id, a);
  EXPECT_EQ(Read("B"), "new");
  EXPECT_EQ(ErrorOf([&] { env().ReplaceName(At("A"), At("B")); }), dos_error::kFileNotFound);
  // Both names of one file: the first goes.
  env().LinkFile(At("B"), At("C"));
  // POSIX rename does nothing when both names are links to one file, so B has to be removed
  // separately for the listing to hold C alone.
  env().ReplaceName(At("B"), At("C"));
  EXPECT_EQ(env().ListDirectory(Dir()), (std::vector<std::string>{"C"}));
  EXPECT_EQ(Read("C"), "new");
}

// The file open, not the one its name holds now; a file with no name left
// gets none.
TEST_P(MemoryEnvTest, AnOpenFileIsLinkedWhileItHasAName) {
  Make("A", "kept");
  env().LinkFile(At("A"), At("B"));
  LiveFile open = env().OpenLive(At("A"), LiveAccess::kRead);
  Make("N", "newer");
  // A now names the newer file, and the open one keeps only the name B.
  env().ReplaceName(At("N"), At("A"));
  env().LinkOpenFile(open, At("D"));
  EXPECT_EQ(Read("D"), "kept");
  EXPECT_EQ(env().FactsOf(At("D"))->id, open.Facts().id);
  EXPECT_TRUE(env().RemoveName(At("B")));
  EXPECT_TRUE(env().RemoveName(At("D")));
  EXPECT_FALSE(env().RemoveName(At("D")));
  // With B and D removed the open file has no name left, though its descriptor still works.
  EXPECT_EQ(ErrorOf([&] { env().LinkOpenFile(open, At("E")); }), dos_error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { env().OpenLive(At("E"), LiveAccess::kRead); }), dos_error::kFileNotFound);
  EXPECT_EQ(Read("A"), "newer");
}

TEST_P(MemoryEnvTest, ANewFileIsThisUsersUntilGivenAnotherFilesOwnerAndMode) {
  Make("A", "");
  EXPECT_EQ(ErrorOf([&] { env().CreateNew(At("A"), true); }), dos_error::kAccessDenied);
  LiveFile fresh = env().CreateNew(At("N"), true);
  EXPECT_EQ(fresh.Facts().mode, 0600u);
  EXPECT_TRUE(fresh.Facts().regular);
  // Only the mode differs from the file's own facts; the owner stays this user, so no special
  // rights are needed.
  FileFacts like = fresh.Facts();
  like.mode = 0640;
  EXPECT_TRUE(fresh.TakeOwnerAndMode(like));
  fresh.Close();
  EXPECT_EQ(env().FactsOf(At("N"))->mode, 0640u);
  EXPECT_EQ(env().FactsOf(At("N"))->owner, like.owner);
}

INSTANTIATE_TEST_SUITE_P(HostAndMemory, MemoryEnvTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "InMemory" : "OnTheHost");
                         });

}  // namespace
}  // namespace vornix
