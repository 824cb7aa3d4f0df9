// The document written to standard output: in order after what stdio holds,
// a reader that went away loses it quietly, a full disk stops the program.
#include "platform/standard_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/io_error.h"

namespace vornix {
namespace {

TEST(StandardOutputTest, WritesAfterWhatStdioHolds) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  std::fputs("a line first\n", out);
  WriteToStandardOutput("{\"x\": 1}\n", out);
  std::rewind(out);
  char buffer[64] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer, out);
  EXPECT_EQ(std::string(buffer, n), "a line first\n{\"x\": 1}\n");
  std::fclose(out);
}

TEST(StandardOutputTest, AFullDiskIsAWriteError) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  try {
    WriteToStandardOutput(std::string(100000, 'x'), full);
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), dos_error::kDiskWrite);
    EXPECT_EQ(e.path(), "standard output");
  }
  std::fclose(full);
}

TEST(StandardOutputTest, AReaderThatWentAwayLosesTheRest) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  std::FILE* out = fdopen(fds[1], "w");
  ASSERT_NE(out, nullptr);
  // As in the programs, which ignore SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  EXPECT_NO_THROW(WriteToStandardOutput("lost\n", out));
  std::fclose(out);
}

}  // namespace
}  // namespace vornix
