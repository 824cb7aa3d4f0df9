// The write step: the new file's bytes and lines, and failures while writing.
#include "upgrade/new_config_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "old_config_fixture.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::OldFile;
using testing::TempDir;

// Tests WriteNewConfig on configurations made from the old-layout fixture. FreshFrom copies the
// fixture's strings into an OldConfig and converts it in memory, so no old file has to be read.
// The tests then compare the written file with the fixture's own Converted() and make the file
// operations fail one at a time.
NewConfig FreshFrom(const OldFile& file) {
  OldConfig old;
  std::copy(file.record.begin(), file.record.end(), old.record.begin());
  std::copy(file.searchData.begin(), file.searchData.end(), old.searchData.begin());
  for (const std::string& n : file.nodes) {
    NodeRecordBytes bytes{};
    std::copy(n.begin(), n.end(), bytes.begin());
    old.nodes.push_back(bytes);
  }
  return ConvertOldFile(old);
}

TEST(NewConfigFileTest, WritesTheNewLayoutAndADateLinePerNode) {
  TempDir dir;
  const OldFile file(450, 3);
  dir.Write("NEW.TMP", "an older file of that name is replaced");
  std::ostringstream out;
  HostEnv env;
  WriteNewConfig(env, dir / "NEW.TMP", FreshFrom(file), out);
  EXPECT_EQ(dir.Read("NEW.TMP"), file.Converted());
  EXPECT_EQ(dir.Read("NEW.TMP").size(), 2497u + 1200u + 3u * 220u);
  // Each number is the signed value in a node record's first four bytes; the fixture gives node 2
  // a -1, which must not print as a large positive number.
  EXPECT_EQ(out.str(),
            "Writing new data to Vornixnt.tmp\n"
            "Date Num is: 1000\n"
            "Date Num is: -1\n"
            "Date Num is: 3000\n"
            "\n");
}

TEST(NewConfigFileTest, AFailureAtAnyStepThrows) {
  const OldFile file(450, 2);
  const NewConfig fresh = FreshFrom(file);
  for (FileOp op : {FileOp::kCreate, FileOp::kOpen, FileOp::kWrite, FileOp::kClose}) {
    // The fault moves one operation further each round, until the run makes fewer than nth
    // operations of this kind. That run finishes, and its file must be complete.
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::to_string(int(op)) + " #" + std::to_string(nth));
      TempDir dir;
      testing::TestEnv env;
      env.InjectFault(op, nth, dos_error::kDiskWrite, "NEW.TMP");
      std::ostringstream out;
      bool failed = false;
      try {
        WriteNewConfig(env, dir / "NEW.TMP", fresh, out);
      } catch (const IoError& e) {
        failed = true;
        EXPECT_EQ(e.code(), dos_error::kDiskWrite);
      }
      if (!failed) {
        EXPECT_EQ(dir.Read("NEW.TMP"), file.Converted());
        break;
      }
      // Ends the loop if the writer keeps failing, which would otherwise never stop.
      ASSERT_LT(nth, 10);
    }
  }
}

}  // namespace
}  // namespace vornix
