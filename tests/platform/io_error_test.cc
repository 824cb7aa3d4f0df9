// Run-time error reports: the first line as it always was, then the host's
// reason and a hint for an unmapped drive; never a raw control byte.
#include "platform/io_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "common/exit_codes.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/program_error.h"
#include "platform/run_main.h"
#include "platform/text_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace vornix {
namespace {

using testing::TempDir;

// Provokes file errors and compares the complete report made from each IoError: the runtime error
// line, then the reason and the hint where there are any. ReportOf turns an operation into that
// text, so a table can hold an operation beside the report it must give. The first test depends on
// the process environment: VORNIX_DRIVE_C has to be unset for the unmapped-drive cases and set for
// its final check. The later tests build errors by hand and follow control bytes through
// FormatIoError, EscapeControls and RunMain.
std::string ReportOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const IoError& e) {
    return FormatIoError(e);
  }
  // Equals none of the expected reports, so an operation that wrongly succeeds fails the
  // comparison.
  return "(no error)";
}

// Begins with a line break because it is appended straight to a report, and FormatIoError puts no
// line break at the end.
const char kDriveHint[] =
    "\n  hint: C: is not mapped: set VORNIX_DRIVE_C to the directory that stands for drive C:";

TEST(IoErrorReportTest, SaysWhatTheHostFoundAfterTheFirstLine) {
  // A value inherited from the caller's environment would map C: and remove the hint that three of
  // the cases expect.
  unsetenv("VORNIX_DRIVE_C");
  TempDir dir;
  dir.MakeDir("sub");
  dir.Write("short.dat", std::string(100, 'x'));
  dir.Write("a.txt", "A");
  dir.Write("b.txt", "B");
  const std::string d = dir.path();
  struct Case {
    const char* what;
    // std::function lets lambdas of different types share one table. They capture the directory by
    // reference and run in the loop below, while it still exists.
    std::function<void()> op;
    std::string report;
  };
  // The reason names the first part of the path that fails: for nodir/deeper/x.dat that is nodir,
  // not deeper. Reports also show the path as resolved, not as asked for: B.TXT comes back as the
  // existing b.txt, and an unmapped C:\DIR\FILE as /DIR/FILE.
  const Case cases[] = {
      {"open a directory", [&] { File::Open(dir / "sub", Access::kRead); },
       "Runtime error 5: file access denied: " + d + "/sub\n  reason: is a directory"},
      {"create over a directory", [&] { File::Create(dir / "sub"); },
       "Runtime error 5: file access denied: " + d + "/sub\n  reason: is a directory"},
      {"erase a directory", [&] { EraseFile(dir / "sub"); },
       "Runtime error 5: file access denied: " + d + "/sub\n  reason: is a directory"},
      {"a record past the end",
       [&] {
         File f = File::Open(dir / "short.dat", Access::kRead);
         // Leaves 60 of the file's 100 bytes for a read of 807. The report must give 40, where the
         // record starts, not 100, where the data ran out.
         f.Seek(40);
         char record[807];
         f.ReadExact(record, sizeof record);
       },
       "Runtime error 100: disk read error: " + d +
           "/short.dat\n  reason: file is shorter than its record: 807 bytes at offset 40, the "
           "file ends at 100"},
      {"a missing file says no more", [&] { File::Open(dir / "missing.dat", Access::kRead); },
       "Runtime error 2: file not found: " + d + "/missing.dat"},
      {"a missing directory", [&] { File::Open(dir / "nodir/deeper/x.dat", Access::kRead); },
       "Runtime error 3: path not found: " + d + "/nodir/deeper/x.dat\n  reason: " + d +
           "/nodir does not exist"},
      {"a file where a directory should be", [&] { File::Create(dir / "a.txt/x.dat"); },
       "Runtime error 3: path not found: " + d + "/a.txt/x.dat\n  reason: " + d +
           "/a.txt is not a directory"},
      {"a rename onto a name that is taken", [&] { RenameFile(dir / "a.txt", dir / "B.TXT"); },
       "Runtime error 5: file access denied: " + d +
           "/b.txt\n  reason: exists already, and a rename never replaces"},
      {"an unmapped drive, the directory missing",
       [&] { File::Open("C:\\VORNIX-NO-SUCH-DIR\\MAKEWILD.DAT", Access::kRead); },
       "Runtime error 3: path not found: /VORNIX-NO-SUCH-DIR/MAKEWILD.DAT\n  reason: "
       "/VORNIX-NO-SUCH-DIR does not exist" +
           std::string(kDriveHint)},
      {"an unmapped drive, the file missing",
       [&] { File::Open("C:" + (dir / "missing.dat"), Access::kRead); },
       "Runtime error 2: file not found: " + d + "/missing.dat" + std::string(kDriveHint)},
      {"an unmapped drive, a bulletin in a missing directory",
       [&] { TextWriter w("c:\\VORNIX-NO-SUCH-DIR\\WHOYEST.BBS"); },
       "Runtime error 3: path not found: /VORNIX-NO-SUCH-DIR/WHOYEST.BBS\n  reason: "
       "/VORNIX-NO-SUCH-DIR does not exist" +
           std::string(kDriveHint)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole text is compared, so a reason or hint too many fails as surely as one that is
    // missing.
    EXPECT_EQ(ReportOf(c.op), c.report);
  }
  // A mapped drive needs no hint.
  setenv("VORNIX_DRIVE_C", d.c_str(), 1);
  EXPECT_EQ(ReportOf([&] { File::Open("C:\\MISSING.DAT", Access::kRead); }),
            "Runtime error 2: file not found: " + d + "/MISSING.DAT");
  // The environment outlives the test; left set, C: would still point to this test's directory for
  // whatever runs next in the process.
  unsetenv("VORNIX_DRIVE_C");
}

TEST(IoErrorReportUnprivileged, ThePermissionReasonIsTheHostsOwn) {
  // Root is not bound by permission bits, so the create below would succeed and there would be no
  // error to report.
  VORNIX_SKIP_AS_ROOT();
  TempDir dir;
  dir.MakeDir("locked");
  // Read and search stay allowed and only writing is taken away. The path therefore still
  // resolves, and the refusal comes from making the new entry: error 5, not error 3.
  chmod((dir / "locked").c_str(), 0555);
  EXPECT_EQ(ReportOf([&] { File::Create(dir / "locked/x.bbs"); }),
            "Runtime error 5: file access denied: " + (dir / "locked/x.bbs") +
                "\n  reason: permission denied");
}

TEST(IoErrorReportTest, ControlBytesAreShownEscaped) {
  const IoError error(3, "/srv/bbs/\x1b[2J\x07/x\x7f.dat", "/srv/bbs/\x1b[2J\x07 does not exist",
                      "a\tb");
  // what() holds the first line alone, already escaped; FormatIoError adds the reason and the
  // hint.
  EXPECT_STREQ(error.what(), "Runtime error 3: path not found: /srv/bbs/\\x1b[2J\\x07/x\\x7f.dat");
  EXPECT_EQ(FormatIoError(error),
            "Runtime error 3: path not found: /srv/bbs/\\x1b[2J\\x07/x\\x7f.dat\n"
            "  reason: /srv/bbs/\\x1b[2J\\x07 does not exist\n"
            "  hint: a\\x09b");
  // The path itself stays as the host spells it, for the program's own use.
  EXPECT_EQ(error.path(), "/srv/bbs/\x1b[2J\x07/x\x7f.dat");

  // The NUL case passes its length, 3 + 1 + 4 = 8, because a string built from the bare literal
  // would end at the NUL. The third case walks the limits: 0x1f and 0x7f are escaped, while their
  // neighbours 0x20 and 0x7e pass unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"\x1f\x20\x7e\x7f", "\\x1f ~\\x7f"},
      {"caf\xc3\xa9 \xb3", "caf\xc3\xa9 \xb3"},  // bytes from 0x80 on are text, not controls
      {"two\nlines", "two\\x0alines"},
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(EscapeControls(text), shown);
  }
  // With the second argument true a line feed stays a line break, but a carriage return is still
  // escaped.
  EXPECT_EQ(EscapeControls("two\nlines\r", true), "two\nlines\\x0d");
}

// Whatever stops a program, its report on standard error carries no raw
// control byte; the lines of a several-line report stay lines.
TEST(IoErrorReportTest, RunMainReportsEveryKindWithoutControlBytes) {
  struct Case {
    const char* what;
    // A lambda that only throws would be deduced to return void and would not fit this type, hence
    // the explicit int in each case.
    std::function<int()> body;
    int exitCode;
    std::string err;
  };
  // An IoError's own code becomes the exit code, here 5. Only the last kind is prefixed with the
  // program's name.
  const Case cases[] = {
      {"I/O error", []() -> int { throw IoError(5, "/srv/\x1b]0;owned\x07", "is a directory"); }, 5,
       "Runtime error 5: file access denied: /srv/\\x1b]0;owned\\x07\n  reason: is a "
       "directory\n"},
      {"refusal", []() -> int { throw ProgramError(kExitBadConfig, "first \x1b[31m\nsecond"); },
       kExitBadConfig, "first \\x1b[31m\nsecond\n"},
      {"ambiguous name",
       []() -> int {
         // A backslash already in the name is not doubled. The two in the expected text are the
         // path's own and the one that begins \x1b.
         throw AmbiguousNameError("C:\\\x1b.DAT", {"/a/\x1b.dat", "/a/\x1b.DAT"});
       },
       kExitBadConfig,
       "The name C:\\\\x1b.DAT matches several entries that differ only in letter case: "
       "/a/\\x1b.dat, /a/\\x1b.DAT; none is picked: rename or remove all but one.\n"},
      {"anything else", []() -> int { throw std::runtime_error("bad \x1b[2J"); },
       kExitInternalError, "prog: bad \\x1b[2J\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    const int code = RunMain("prog", c.body);
    // This call also ends the capture, which has to happen before the next round starts another.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(code, c.exitCode);
  }
}

}  // namespace
}  // namespace vornix
