// Files by host path for a log another program keeps writing: which files
// an open refuses and with which number, reads and writes at offsets and at
// the end, copies through the bounded buffer, the owner and mode handed on,
// second names and replacing renames, the path helpers, and the test Env's
// faults each operation asks before it changes anything.
#include "platform/live_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/env.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::TempDir;

// Turns an outcome into a number the tables below can hold: an IoError gives its code, and an op
// that returns gives 0, so an expected 0 means success. An exception of another type is not caught
// and fails the test that ran the op.
int ErrorCodeOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const IoError& e) {
    return e.code();
  }
  return 0;
}

// Sizes the buffer from Facts, then cuts it to what ReadAt returned, so a short read yields a
// shorter string and not one padded with zero bytes.
std::string ReadAll(const LiveFile& file) {
  std::string bytes(size_t(file.Facts().size), '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// One table drives both opens, and each name's two codes are checked separately. A missing last
// component and a missing directory above it must give different numbers.
TEST(LiveFileTest, OpensRefuseWhatIsNotARegularFileWithoutWaiting) {
  TempDir dir;
  dir.Write("log", "x");
  dir.MakeDir("dir");
  // The link's target exists and is a regular file, so the refusal can come from nothing but the
  // name being a link.
  ASSERT_EQ(symlink((dir / "log").c_str(), (dir / "link").c_str()), 0);
  // Nothing writes the pipe: an open that waited for a writer would hang here.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int reading;  // OpenForReading
    int update;   // OpenForUpdate
  };
  const Case cases[] = {
      {"log", 0, 0},
      {"missing", dos_error::kFileNotFound, dos_error::kFileNotFound},
      {"nodir/log", dos_error::kPathNotFound, dos_error::kPathNotFound},
      {"dir", dos_error::kAccessDenied, dos_error::kAccessDenied},
      {"fifo", dos_error::kAccessDenied, dos_error::kAccessDenied},
      // A final symbolic link is resolved by the caller first.
      {"link", dos_error::kAccessDenied, dos_error::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    EXPECT_EQ(ErrorCodeOf([&] { LiveFile::OpenForReading(path); }), c.reading);
    EXPECT_EQ(ErrorCodeOf([&] { LiveFile::OpenForUpdate(path); }), c.update);
  }
  // An update open must neither truncate nor write: after both opens of "log" its one byte is
  // still there.
  EXPECT_EQ(dir.Read("log"), "x");
}

TEST(LiveFileTest, CreateNewNeverTakesAnExistingName) {
  TempDir dir;
  dir.Write("taken", "keep");
  // Nothing is ever made at "target", so a create that followed the link would succeed and leave a
  // file there. The Exists check further down catches that.
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "dangling").c_str()), 0);
  EXPECT_EQ(ErrorCodeOf([&] { LiveFile::CreateNew(dir / "taken", false); }),
            dos_error::kAccessDenied);
  // Not even a link to a file that does not exist yet.
  EXPECT_EQ(ErrorCodeOf([&] { LiveFile::CreateNew(dir / "dangling", false); }),
            dos_error::kAccessDenied);
  EXPECT_FALSE(dir.Exists("target"));
  EXPECT_EQ(ErrorCodeOf([&] { LiveFile::CreateNew(dir / "nodir/new", false); }),
            dos_error::kPathNotFound);
  EXPECT_EQ(dir.Read("taken"), "keep");

  LiveFile made = LiveFile::CreateNew(dir / "new", false);
  // A new file starts private to its owner. Wider permissions come later, through
  // TakeOwnerAndMode, once the old file's facts are known.
  EXPECT_EQ(made.Facts().mode, 0600u);
  EXPECT_TRUE(made.Facts().regular);
}

TEST(LiveFileTest, AppendsLandAtTheEndWhateverOthersWroteMeanwhile) {
  TempDir dir;
  dir.Write("log", "one\r\n");
  // Both files are opened while the log holds 5 bytes. The other writer brings it to 10, and
  // "three" must then land at 10; with a position remembered from the open it would land at 5 and
  // overwrite "two".
  LiveFile appending = LiveFile::OpenForAppending(dir / "log");
  LiveFile other = LiveFile::OpenForAppending(dir / "log");
  other.Write("two\r\n", 5);
  appending.Write("three\r\n", 7);
  appending.Close();
  other.Close();
  EXPECT_EQ(dir.Read("log"), "one\r\ntwo\r\nthree\r\n");

  // A new file made to append: every write at its end, even after a write in place.
  LiveFile made = LiveFile::CreateNew(dir / "new", true);
  made.Write("abc", 3);
  // The offset is not honoured on a file opened to append: "X" goes after "abc" and does not
  // replace the "a", which is why the result is "abcXd". A write that must land in place needs
  // OpenForUpdate.
  made.WriteAt(0, "X", 1);
  made.Write("d", 1);
  made.Close();
  EXPECT_EQ(dir.Read("new"), "abcXd");
}

TEST(LiveFileTest, ReadsAndWritesAtOffsets) {
  TempDir dir;
  dir.Write("log", "0123456789");
  LiveFile file = LiveFile::OpenForUpdate(dir / "log");
  char buffer[8] = {};
  EXPECT_EQ(file.ReadAt(3, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  // Fewer bytes only at the end; none after it.
  EXPECT_EQ(file.ReadAt(8, buffer, 8), 2u);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(file.ReadAt(10, buffer, 8), 0u);
  file.WriteAt(2, "ab", 2);
  // The file ends at 10, so writing at 12 leaves a gap: bytes 10 and 11 read as zeros and the size
  // becomes 13.
  file.WriteAt(12, "z", 1);
  file.Sync();
  EXPECT_EQ(file.Facts().size, 13);
  file.Close();
  // The length 13 has to be given, because a string built from the bare literal would stop at the
  // first zero byte, after 10 characters.
  EXPECT_EQ(dir.Read("log"), std::string("01ab456789\0\0z", 13));
}

TEST(LiveFileTest, AClosedFileRefusesEveryOperation) {
  TempDir dir;
  dir.Write("log", "x");
  LiveFile file = LiveFile::OpenForUpdate(dir / "log");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  char c;
  // Each operation must report the same code, kFileNotOpen, before it looks at its arguments'
  // effect on the file. Close is left out, as closing twice is allowed.
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"Facts", [&] { file.Facts(); }},
      {"ReadAt", [&] { file.ReadAt(0, &c, 1); }},
      {"Write", [&] { file.Write("y", 1); }},
      {"WriteAt", [&] { file.WriteAt(0, "y", 1); }},
      {"Sync", [&] { file.Sync(); }},
      {"TakeOwnerAndMode", [&] { file.TakeOwnerAndMode(FileFacts{}); }},
  };
  for (const auto& [what, op] : ops) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ErrorCodeOf(op), dos_error::kFileNotOpen);
  }
  // A second Close is nothing; a moved-from file is closed.
  EXPECT_EQ(ErrorCodeOf([&] { file.Close(); }), 0);
  LiveFile moved = LiveFile::OpenForReading(dir / "log");
  LiveFile taker = std::move(moved);
  // Ownership of the open file passes to the taker, which must still be able to read it, while the
  // source reports itself closed.
  EXPECT_FALSE(moved.IsOpen());  // what a move leaves behind
  EXPECT_EQ(ReadAll(taker), "x");
}

TEST(LiveFileTest, CopyRangeCopiesTheRangeThroughItsBufferAndStopsAtTheEnd) {
  TempDir dir;
  // Longer than the copy's buffer, with no two stretches alike.
  std::string bytes;
  // Running numbers with commas make a piece copied twice, skipped or out of order show up in the
  // comparison, which a repeated filler byte would hide.
  for (int i = 0; bytes.size() < 600 * 1024; ++i) bytes += std::to_string(i) + ",";
  dir.Write("source", bytes);
  const LiveFile source = LiveFile::OpenForReading(dir / "source");
  const int64_t size = int64_t(bytes.size());
  // The range is half open: "from" is copied and "to" is not. From 7 to 307203 that makes 307196
  // bytes, and from 10 to 10 none.
  struct Case {
    int64_t from, to, copied;
  };
  const Case cases[] = {
      {0, size, size},           {7, 300 * 1024 + 3, 300 * 1024 - 4},
      {size - 5, size + 100, 5},  // stops at the source's end
      {size, size + 1, 0},       {10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    dir.Remove("target");
    // The target starts with its own text, so the copy must add after what is there and leave it
    // intact. Each case gets a fresh one, or the earlier copies would pile up.
    dir.Write("target", "head:");
    LiveFile target = LiveFile::OpenForAppending(dir / "target");
    // Reaching the source's end early is reported through the count and not as an error: asked for
    // 105 bytes from 5 before the end, it returns 5.
    EXPECT_EQ(CopyRange(source, c.from, c.to, target), c.copied);
    target.Close();
    EXPECT_EQ(dir.Read("target"), "head:" + bytes.substr(size_t(c.from), size_t(c.copied)));
  }
}

TEST(LiveFileTest, TakeOwnerAndModeGivesTheOldFilesPermissionBits) {
  TempDir dir;
  dir.Write("old", "");
  // The mode is set explicitly so that it does not depend on the umask. It also differs from the
  // 0600 a new file starts with, so 0640 on the new file proves the bits were handed on.
  ASSERT_EQ(chmod((dir / "old").c_str(), 0640), 0);
  const FileFacts old = *FactsOf(dir / "old");
  LiveFile made = LiveFile::CreateNew(dir / "new", false);
  EXPECT_TRUE(made.TakeOwnerAndMode(old));
  const FileFacts now = made.Facts();
  EXPECT_EQ(now.mode, 0640u);
  EXPECT_EQ(now.owner, old.owner);
  EXPECT_EQ(now.group, old.group);
}

TEST(LiveNamesTest, FactsFollowLinksUnlessAskedForTheLinksOwn) {
  TempDir dir;
  dir.Write("log", "12345");
  // Both link targets are relative and resolve against the directory holding the link, not the
  // test's working directory.
  ASSERT_EQ(symlink("log", (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink("gone", (dir / "dangling").c_str()), 0);
  const FileFacts file = *FactsOf(dir / "log");
  EXPECT_EQ(file.size, 5);
  EXPECT_TRUE(file.regular);
  EXPECT_EQ(FactsOf(dir / "link")->id, file.id);
  // The link has an identity of its own, so comparing ids from LinkFactsOf with ids from FactsOf
  // would never match the file behind the link.
  EXPECT_NE(LinkFactsOf(dir / "link")->id, file.id);
  EXPECT_FALSE(LinkFactsOf(dir / "link")->regular);
  // For a dangling link the two calls disagree: following it finds nothing, while the link itself
  // is there. A name can thus be taken although FactsOf returns no value.
  EXPECT_FALSE(FactsOf(dir / "dangling"));
  EXPECT_TRUE(LinkFactsOf(dir / "dangling"));
  EXPECT_FALSE(FactsOf(dir / "missing"));
  // Both sides are resolved, since the temporary directory's own path may run through a link and
  // then differ from its resolved form.
  EXPECT_EQ(ResolvedPath(dir / "link"), ResolvedPath(dir / "log"));
  EXPECT_FALSE(ResolvedPath(dir / "dangling"));
  const LiveFile open = LiveFile::OpenForReading(dir / "log");
  EXPECT_EQ(FactsOfOpenFile(open.descriptor())->id, file.id);
  EXPECT_FALSE(FactsOfOpenFile(-1));
}

TEST(LiveNamesTest, DirectoryAndBaseNameOfAHostPath) {
  // The edge cases are a bare name, whose directory is "." and not empty, a trailing slash, which
  // is dropped before splitting ("/bbs/logs/" gives "/bbs" and "logs"), and the root, whose base
  // name is empty.
  struct Case {
    const char* path;
    const char* directory;
    const char* base;
  };
  const Case cases[] = {
      {"/bbs/logs/ACTIVITY.001", "/bbs/logs", "ACTIVITY.001"},
      {"logs/ACTIVITY.001", "logs", "ACTIVITY.001"},
      {"ACTIVITY.001", ".", "ACTIVITY.001"},
      {"/ACTIVITY.001", "/", "ACTIVITY.001"},
      {"/bbs/logs/", "/bbs", "logs"},
      {"/", "/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryOf(c.path), c.directory);
    EXPECT_EQ(BaseNameOf(c.path), c.base);
  }
}

TEST(LiveNamesTest, LinksAreSecondNamesAndNeverTakeAnExistingOne) {
  TempDir dir;
  dir.Write("log", "calls");
  dir.Write("taken", "keep");
  LinkFile(dir / "log", dir / "second");
  // Equal ids show a second name for the same file; a copy would have the same contents but
  // another id.
  EXPECT_EQ(FactsOf(dir / "second")->id, FactsOf(dir / "log")->id);
  EXPECT_EQ(ErrorCodeOf([&] { LinkFile(dir / "log", dir / "taken"); }), dos_error::kAccessDenied);
  EXPECT_EQ(dir.Read("taken"), "keep");
  EXPECT_EQ(ErrorCodeOf([&] { LinkFile(dir / "missing", dir / "third"); }),
            dos_error::kFileNotFound);
  EXPECT_FALSE(dir.Exists("third"));
}

// The file open is linked, not whatever holds its name by then.
TEST(LiveNamesTest, LinkOpenFileNamesTheOpenFileEvenAfterItsNameWasTaken) {
  TempDir dir;
  dir.Write("log", "old calls");
  const LiveFile open = LiveFile::OpenForReading(dir / "log");
  // The log rotated: moved aside, and a new one in its place.
  ReplaceName(dir / "log", dir / "rotated");
  dir.Write("log", "new log");
  // Linking by the name "log" would give "new log" here. The descriptor still refers to the file
  // now called "rotated", so "old" must hold the old calls.
  LinkOpenFile(open, dir / "old");
  EXPECT_EQ(dir.Read("old"), "old calls");
  EXPECT_EQ(dir.Read("log"), "new log");
  EXPECT_EQ(ErrorCodeOf([&] { LinkOpenFile(open, dir / "log"); }), dos_error::kAccessDenied);
  EXPECT_EQ(dir.Read("log"), "new log");
}

TEST(LiveNamesTest, ReplaceNameReplacesInOneStepAndLeavesOneName) {
  TempDir dir;
  dir.Write("new", "trimmed");
  dir.Write("log", "untrimmed");
  ReplaceName(dir / "new", dir / "log");
  EXPECT_EQ(dir.Read("log"), "trimmed");
  EXPECT_FALSE(dir.Exists("new"));
  // Two names of one file: rename(2) would leave both; the first goes.
  LinkFile(dir / "log", dir / "second");
  ReplaceName(dir / "second", dir / "log");
  EXPECT_FALSE(dir.Exists("second"));
  EXPECT_EQ(dir.Read("log"), "trimmed");
  // A missing source is named in the error, and the target stays.
  try {
    ReplaceName(dir / "missing", dir / "log");
    // Without this, a call that returned normally would skip the catch block and its checks, and
    // the test would pass.
    ADD_FAILURE() << "renamed a missing file";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kFileNotFound);
    EXPECT_EQ(e.path(), dir / "missing");
  }
  EXPECT_EQ(dir.Read("log"), "trimmed");
  // The result tells whether a name was removed. A missing name gives false and no exception,
  // unlike EraseFile, which reports it as an error.
  EXPECT_TRUE(RemoveName(dir / "log"));
  EXPECT_FALSE(RemoveName(dir / "log"));
  EXPECT_FALSE(dir.Exists("log"));
  SyncDirectory(dir.path());
  EXPECT_EQ(ErrorCodeOf([&] { SyncDirectory(dir / "nodir"); }), dos_error::kFileNotFound);
}

// Each operation of the test Env asks its faults, naming its file, before
// it changes anything: a fault there leaves the files as they were.
TEST(TestEnvTest, EachLiveFileOperationAsksTheFaultsFirst) {
  struct Case {
    const char* what;
    // Several operations share a kind: both links and the replace count as kRename under the new
    // name, and both syncs count as kWrite.
    FileOp op;
    const char* path;  // the name the fault is asked for
    std::function<void(const TempDir&, Env&)> run;
  };
  const Case cases[] = {
      {"open to read", FileOp::kOpen, "log",
       [](const TempDir& d, Env& e) { e.OpenLive(d / "log", LiveAccess::kRead); }},
      {"open to append", FileOp::kOpen, "log",
       [](const TempDir& d, Env& e) { e.OpenLive(d / "log", LiveAccess::kAppend); }},
      {"open to update", FileOp::kOpen, "log",
       [](const TempDir& d, Env& e) { e.OpenLive(d / "log", LiveAccess::kUpdate); }},
      {"create", FileOp::kCreate, "new",
       [](const TempDir& d, Env& e) { e.CreateNew(d / "new", false); }},
      {"read", FileOp::kRead, "log",
       [](const TempDir& d, Env& e) {
         char c;
         // The open comes first and must pass, since the fault waits for a kRead. The opened file
         // carries the test Env's faults with it, so the read is where it strikes.
         e.OpenLive(d / "log", LiveAccess::kRead).ReadAt(0, &c, 1);
       }},
      {"write", FileOp::kWrite, "log",
       [](const TempDir& d, Env& e) { e.OpenLive(d / "log", LiveAccess::kAppend).Write("x", 1); }},
      {"write in place", FileOp::kWrite, "log",
       [](const TempDir& d, Env& e) {
         e.OpenLive(d / "log", LiveAccess::kUpdate).WriteAt(0, "x", 1);
       }},
      {"sync", FileOp::kWrite, "log",
       [](const TempDir& d, Env& e) { e.OpenLive(d / "log", LiveAccess::kUpdate).Sync(); }},
      {"close", FileOp::kClose, "log",
       [](const TempDir& d, Env& e) { e.OpenLive(d / "log", LiveAccess::kRead).Close(); }},
      {"link", FileOp::kRename, "second",
       [](const TempDir& d, Env& e) { e.LinkFile(d / "log", d / "second"); }},
      {"link the open file", FileOp::kRename, "second",
       [](const TempDir& d, Env& e) {
         e.LinkOpenFile(e.OpenLive(d / "log", LiveAccess::kRead), d / "second");
       }},
      {"replace", FileOp::kRename, "other",
       [](const TempDir& d, Env& e) { e.ReplaceName(d / "log", d / "other"); }},
      {"remove", FileOp::kErase, "log", [](const TempDir& d, Env& e) { e.RemoveName(d / "log"); }},
      {"sync the directory", FileOp::kWrite, "",
       [](const TempDir& d, Env& e) { e.SyncDirectory(d.path()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("log", "calls");
    dir.Write("other", "other");
    // An empty path in the table stands for the directory itself, which is the name a directory
    // sync asks for.
    const std::string path = *c.path ? dir / c.path : dir.path();
    testing::TestEnv env;
    env.RecordOperations();
    // The same disk write code is injected even for opens and removals, so getting it back shows
    // that the injected fault was hit and not some real failure of the operation.
    env.InjectFault(c.op, 1, dos_error::kDiskWrite, path);
    EXPECT_EQ(ErrorCodeOf([&] { c.run(dir, env); }), dos_error::kDiskWrite);
    ASSERT_FALSE(env.Recorded().empty());
    // A case may perform several operations, such as an open and then a write. The refused one
    // must be the last recorded, with nothing done after it.
    EXPECT_EQ(env.Recorded().back(), (testing::TestEnv::Operation{c.op, path}));
    // The fault was used up, so it was matched by both kind and path.
    EXPECT_FALSE(env.FaultsPending());
    EXPECT_EQ(dir.Read("log"), "calls");
    EXPECT_EQ(dir.Read("other"), "other");
    // These two names are the ones the create and link cases would have made; their absence shows
    // the fault was asked before the change and not after.
    EXPECT_FALSE(dir.Exists("new"));
    EXPECT_FALSE(dir.Exists("second"));
  }
}

}  // namespace
}  // namespace vornix
