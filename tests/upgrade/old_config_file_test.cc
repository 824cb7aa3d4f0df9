// The read step: an old file whole, short files and partial node records.
#include "upgrade/old_config_file.h"

#include <gtest/gtest.h>

#include "old_config_fixture.h"
#include "platform/io_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_env.h"

namespace vornix {
namespace {

using testing::OldFile;
using testing::TempDir;

// Tests ReadOldConfig on files cut at different lengths and on reads that fail. Read joins the
// parsed parts again in file order, so that one comparison with the original bytes covers the
// record, the search data and the nodes. A short file is no error and reads as zeros, while a
// failed read must throw.
std::string Read(const OldConfig& old) {
  std::string all(old.record.begin(), old.record.end());
  all.append(old.searchData.begin(), old.searchData.end());
  for (const NodeRecordBytes& n : old.nodes) all.append(n.begin(), n.end());
  return all;
}

TEST(OldConfigFileTest, ReadsTheRecordTheSearchDataAndEveryWholeNodeRecord) {
  struct Case {
    const char* name;
    size_t size;   // of the file, cut from a file with three node records
    int nodes;     // whole records read
    size_t zeros;  // bytes read as zero behind the file's end
  };
  const Case cases[] = {
      {"three records", 2108 + 1200 + 660, 3, 0},
      {"a partial fourth is dropped", 2108 + 1200 + 660 + 7, 3, 0},
      {"one and a part", 2108 + 1200 + 220 + 219, 1, 0},
      {"ends after the search data", 2108 + 1200, 0, 0},
      {"short search data", 2108 + 5, 0, 1195},
      {"short record", 100, 0, 2008 + 1200},
      {"empty", 0, 0, 2108 + 1200},
  };
  OldFile file(450, 3);
  // The seven letters of "partial" are the start of a fourth node record in the second case.
  const std::string bytes = file.Bytes() + "partial";
  HostEnv env;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("OLD.CFG", bytes.substr(0, c.size));
    const OldConfig old = ReadOldConfig(env, dir / "OLD.CFG");
    EXPECT_EQ(old.nodes.size(), size_t(c.nodes));
    // How many of the file's bytes must come back. For "short search data" that is 3308 - 1195 =
    // 2113, the 2108 + 5 bytes present; for "one and a part" it is 3528, without the 219 bytes
    // behind.
    const size_t kept = 2108 + 1200 + 220 * size_t(c.nodes) - c.zeros;
    EXPECT_EQ(Read(old), bytes.substr(0, kept) + std::string(c.zeros, '\0'));
  }
  TempDir dir;
  dir.Write("OLD.CFG", bytes);
  EXPECT_EQ(ReadOldConfig(env, dir / "OLD.CFG").version(), 450);
}

TEST(OldConfigFileTest, AFailedReadThrows) {
  TempDir dir;
  dir.Write("OLD.CFG", OldFile(450, 2).Bytes());
  // With two node records the reader must make at least four reads, or the last fault would never
  // strike.
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    testing::TestEnv env;
    env.InjectFault(FileOp::kRead, nth, dos_error::kDiskRead, "OLD.CFG");
    EXPECT_THROW(ReadOldConfig(env, dir / "OLD.CFG"), IoError);
  }
}

}  // namespace
}  // namespace vornix
