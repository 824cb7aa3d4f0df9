// The host file layer: DOS names on POSIX, error numbers, renames, text lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"
#include "tests/support/unprivileged.h"

namespace vornix {
namespace {

using testing::TempDir;

int ErrorCodeOf(auto&& op) {
  try {
    op();
  } catch (const IoError& e) {
    return e.code();
  }
  return 0;
}

TEST(DosPathTest, MatchesComponentsIgnoringCaseWithBothSeparators) {
  TempDir dir;
  dir.MakeDir("Bbs/Logs");
  dir.Write("Bbs/Logs/Activity.001", "x");
  std::string want = dir / "Bbs/Logs/Activity.001";
  EXPECT_EQ(HostPath(dir.path() + "\\BBS\\logs\\ACTIVITY.001"), want);
  EXPECT_EQ(HostPath(dir.path() + "/bbs/LOGS\\activity.001"), want);
  EXPECT_EQ(HostPath(dir.path() + "\\BBS\\"), dir / "Bbs/");
  // A missing leaf keeps its spelling.
  EXPECT_EQ(HostPath(dir.path() + "\\BBS\\NEW.TXT"), dir / "Bbs/NEW.TXT");
}

TEST(DosPathTest, ExactMatchWinsElseSeveralMatchesAreRefused) {
  TempDir dir;
  dir.Write("b.txt", "lower");
  dir.Write("B.TXT", "upper");
  dir.Write("B.txt", "mixed");
  EXPECT_EQ(HostPath(dir / "b.txt"), dir / "b.txt");
  EXPECT_THROW(HostPath(dir / "b.Txt"), AmbiguousNameError);
}

TEST(DosPathTest, DriveLetterMapsThroughEnvironment) {
  TempDir dir;
  dir.MakeDir("bbs");
  setenv("VORNIX_DRIVE_C", dir.path().c_str(), 1);
  EXPECT_EQ(HostPath("C:\\BBS\\MAKEWILD.DAT"), dir / "bbs/MAKEWILD.DAT");
  EXPECT_EQ(HostPath("c:\\bbs\\"), dir / "bbs/");
  unsetenv("VORNIX_DRIVE_C");
  EXPECT_EQ(HostPath("C:\\TMP"), "/tmp");
  EXPECT_EQ(HostPath("\\"), "/");
}

TEST(DosPathTest, SplitAndShortName) {
  PathParts p = SplitPath("C:\\BBS.DIR\\FILES.LST");
  EXPECT_EQ(p.dir, "C:\\BBS.DIR\\");
  EXPECT_EQ(p.name, "FILES");
  EXPECT_EQ(p.ext, ".LST");
  EXPECT_EQ(ShortName("/srv/bbs/VORNIXNT.CFG"), "VORNIXNT.CFG");
  EXPECT_EQ(ShortName("C:MYCFG"), "MYCFG");
  EXPECT_EQ(ShortName("LONGERNAME.CONFIG"), "LONGERNA.CON");
}

TEST(FileTest, ErrorNumbersNameTheFailure) {
  TempDir dir;
  EXPECT_EQ(ErrorCodeOf([&] { File::Open(dir / "missing.dat", Access::kRead); }), 2);
  EXPECT_EQ(ErrorCodeOf([&] { File::Open(dir / "nodir/x.dat", Access::kRead); }), 3);
  EXPECT_EQ(ErrorCodeOf([&] { File::Create(dir / "nodir/x.dat"); }), 3);
  try {
    File::Open(dir / "missing.dat", Access::kRead);
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Runtime error 2: file not found: " + (dir / "missing.dat"));
  }
}

// Root writes anywhere.
TEST(FileUnprivileged, CreatingInAnUnwritableDirectoryIsAccessDenied) {
  VORNIX_SKIP_AS_ROOT();
  TempDir dir;
  dir.MakeDir("locked");
  chmod((dir / "locked").c_str(), 0555);
  EXPECT_EQ(ErrorCodeOf([&] { File::Create(dir / "locked/x.bbs"); }), 5);
  EXPECT_EQ(ErrorCodeOf([&] { File::CreateReplacement(dir / "locked/x.bbs"); }), 5);
}

TEST(FileTest, ShortReadOfAWholeRecordIsADiskReadError) {
  TempDir dir;
  dir.Write("short.cfg", std::string(100, 'x'));
  File f = File::Open(dir / "short.cfg", Access::kRead);
  char buf[2497];
  EXPECT_EQ(ErrorCodeOf([&] { f.ReadExact(buf, sizeof buf); }), 100);
}

TEST(FileTest, CreateReplacesAFileSpelledInAnotherCase) {
  TempDir dir;
  dir.Write("Who.Bbs", "old contents");
  TextWriter w(dir / "WHO.BBS");
  w.Line("new");
  w.Close();
  EXPECT_EQ(dir.Read("Who.Bbs"), "new\r\n");
  EXPECT_FALSE(dir.Exists("WHO.BBS"));
}

TEST(FileTest, RenameNeverReplaces) {
  TempDir dir;
  dir.Write("a.txt", "A");
  dir.Write("b.txt", "B");
  EXPECT_EQ(ErrorCodeOf([&] { RenameFile(dir / "a.txt", dir / "B.TXT"); }), 5);
  EXPECT_EQ(dir.Read("a.txt"), "A");
  EXPECT_EQ(dir.Read("b.txt"), "B");
  dir.MakeDir("sub");
  RenameFile(dir / "A.TXT", dir / "SUB/c.txt");
  EXPECT_EQ(dir.Read("sub/c.txt"), "A");
  EXPECT_EQ(ErrorCodeOf([&] { RenameFile(dir / "gone.txt", dir / "d.txt"); }), 2);
  EraseFile(dir / "b.TXT");
  EXPECT_FALSE(dir.Exists("b.txt"));
  EXPECT_EQ(ErrorCodeOf([&] { EraseFile(dir / "b.txt"); }), 2);
}

// A rename onto the same file spelled in another letter case is no rename
// onto an existing file: the file stays, whole, under its name. Two files
// that differ only in case are two files: the rename is refused.
TEST(FileTest, RenameOntoTheSameFileInAnotherLetterCase) {
  TempDir dir;
  dir.Write("Activity.001", "the log");
  RenameFile(dir / "Activity.001", dir / "ACTIVITY.001");
  EXPECT_EQ(dir.Read("Activity.001"), "the log");
  EXPECT_EQ(ListDirectory(dir.path()), std::vector<std::string>{"Activity.001"});
  RenameFile(dir / "activity.001", dir / "Activity.001");
  EXPECT_EQ(dir.Read("Activity.001"), "the log");

  dir.Write("ACTIVITY.001", "another file");
  EXPECT_EQ(ErrorCodeOf([&] { RenameFile(dir / "Activity.001", dir / "ACTIVITY.001"); }), 5);
  EXPECT_EQ(dir.Read("Activity.001"), "the log");
  EXPECT_EQ(dir.Read("ACTIVITY.001"), "another file");
}

// Text goes through the 64 KB buffer: 20,000 lines are a few dozen writes.
TEST(TextWriterTest, LinesAreWrittenThroughTheBuffer) {
  TempDir dir;
  testing::TestEnv env;
  TextWriter out(env.Create(dir / "ACTIVVRX.001"));
  const std::string line(78, 'l');
  for (int i = 0; i < 20000; ++i) out.Line(line);
  out.Close();
  EXPECT_EQ(dir.Read("ACTIVVRX.001").size(), 20000u * 80);
  EXPECT_LE(env.Operations(FileOp::kWrite), 20000 * 80 / (64 * 1024) + 1);
  EXPECT_GE(env.Operations(FileOp::kWrite), 2);
}

TEST(FileTest, ExistenceTestsNeverThrow) {
  TempDir dir;
  dir.Write("Activity.001", "");
  EXPECT_EQ(FindEntry(dir / "ACTIVITY.001"), "Activity.001");
  EXPECT_FALSE(FindEntry(dir / "ACTIVITY.002"));
  EXPECT_FALSE(FindEntry(dir / "nodir/ACTIVITY.002"));
  EXPECT_TRUE(CanOpenForReading(dir / "activity.001"));
  EXPECT_FALSE(CanOpenForReading(""));
  EXPECT_FALSE(CanOpenForReading(dir.path()));
  EXPECT_TRUE(IsDirectory(dir.path() + "\\"));
}

TEST(TextReaderTest, LinesEndsAndCapacity) {
  TempDir dir;
  std::string longLine(200, 'L');
  dir.Write("log", "one\r\ntwo\nthree\r\n" + longLine + "\r\nafter\x1Ahidden\r\n");
  TextReader r(dir / "log");
  EXPECT_EQ(r.ReadLine(), "one");
  EXPECT_EQ(r.ReadLine(), "two");
  EXPECT_EQ(r.ReadLine(), "three");
  EXPECT_EQ(r.ReadLine(), std::string(127, 'L'));
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(), "after");
  EXPECT_TRUE(r.AtEnd());
}

// A line is kept only up to its capacity, however small the read buffer:
// the CR of a line end is no part of the line even when it falls just past
// the cut, while a CR inside the line is kept as any other byte. The same
// lines for every buffer size.
TEST(TextReaderTest, LongLinesAreCutWithoutBeingHeldWhole) {
  TempDir dir;
  const std::string a126(126, 'a'), a127(127, 'a'), a128(128, 'a');
  struct Case {
    std::string line;  // as written, before its LF
    std::string read;
  };
  const Case cases[] = {
      {a126 + "\r", a126},  {a127 + "\r", a127},
      {a128 + "\r", a127},  {a126 + "\rx", a126 + "\r"},
      {a127 + "\rx", a127}, {std::string(5000, 'b') + "\r", std::string(127, 'b')},
      {"\r", ""},           {"", ""},
  };
  std::string text;
  for (const Case& c : cases) text += c.line + "\n";
  text += a128 + "\x1A" + "after the end\n";
  dir.Write("log", text);
  for (size_t bufferSize : {size_t(1), size_t(7), size_t(127), size_t(128), size_t(4096)}) {
    SCOPED_TRACE(bufferSize);
    std::string seen;
    TextReader r(File::Open(dir / "log", Access::kRead), bufferSize);
    r.SetTap([&](std::string_view bytes) { seen += bytes; });
    std::string line;
    for (const Case& c : cases) {
      ASSERT_FALSE(r.AtEnd());
      r.ReadLineInto(line);
      EXPECT_EQ(line, c.read);
      EXPECT_LE(line.capacity(), size_t(4096)) << "a long line is held whole";
    }
    EXPECT_EQ(r.ReadLine(), a127);
    EXPECT_TRUE(r.AtEnd());
    // The tap saw the file's bytes in order, as far as they were read.
    EXPECT_EQ(text.compare(0, seen.size(), seen), 0);
    EXPECT_GE(seen.size(), text.find('\x1A') + 1);
  }
}

// The line end and the Ctrl-Z are found at every place of the bytes looked
// at together (up to 40 in), whichever comes first, for buffers that end
// anywhere near them.
TEST(TextReaderTest, LineEndsAndTheTextEndAtEveryPlace) {
  TempDir dir;
  for (size_t length = 0; length <= 40; ++length) {
    for (const char* end : {"\n", "\r\n", "\x1A", "\x1A\n"}) {
      const std::string line(length, 'q');
      const std::string text = line + end + "next" + std::string(length, 'n') + "\n";
      dir.Write("log", text);
      for (size_t bufferSize : {size_t(3), size_t(16), size_t(17), size_t(4096)}) {
        SCOPED_TRACE(std::to_string(length) + " " + std::to_string(bufferSize));
        TextReader r(File::Open(dir / "log", Access::kRead), bufferSize);
        EXPECT_EQ(r.ReadLine(), line);
        if (end[0] == '\x1A') {
          EXPECT_TRUE(r.AtEnd());
        } else {
          EXPECT_EQ(r.ReadLine(), "next" + std::string(length, 'n'));
          EXPECT_TRUE(r.AtEnd());
        }
      }
    }
  }
}

TEST(TextReaderTest, LastLineWithoutLineEndAndEmptyFile) {
  TempDir dir;
  dir.Write("a", "x\r\ny");
  TextReader r(dir / "a");
  EXPECT_EQ(r.ReadLine(), "x");
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(), "y");
  EXPECT_TRUE(r.AtEnd());
  dir.Write("e", "");
  EXPECT_TRUE(TextReader(dir / "e").AtEnd());
}

TEST(TestEnvTest, InjectedFailureHitsTheNthOperationOnMatchingPaths) {
  TempDir dir;
  testing::TestEnv env;
  env.InjectFault(FileOp::kWrite, 2, 101, "out.bin");
  File other = env.Create(dir / "other.bin");
  File f = env.Create(dir / "out.bin");
  f.Write("a", 1);
  other.Write("x", 1);  // another path does not count
  EXPECT_EQ(ErrorCodeOf([&] { f.Write("b", 1); }), 101);
  EXPECT_FALSE(env.FaultsPending());
  f.Write("c", 1);
  f.Close();
  other.Close();
  EXPECT_EQ(dir.Read("out.bin"), "ac");

  // Opens, renames and erases fail before they happen; a file the host opens
  // directly knows nothing of the test's faults.
  env.InjectFault(FileOp::kRename, 1, 5, "new.bin");
  env.InjectFault(FileOp::kErase, 1, 5, "out.bin");
  env.InjectFault(FileOp::kClose, 1, 101, "out.bin");
  EXPECT_EQ(ErrorCodeOf([&] { env.Rename(dir / "out.bin", dir / "new.bin"); }), 5);
  EXPECT_EQ(ErrorCodeOf([&] { env.Erase(dir / "out.bin"); }), 5);
  EXPECT_TRUE(dir.Exists("out.bin"));
  File::Open(dir / "out.bin", Access::kRead).Close();
  EXPECT_EQ(ErrorCodeOf([&] { env.Open(dir / "out.bin", Access::kRead).Close(); }), 101);
}

}  // namespace
}  // namespace vornix
