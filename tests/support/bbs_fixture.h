// BBS files built in code: a configuration file from records, and a
// temporary BBS for the run driver's tests with a makewild.dat that holds
// the six fields the generator reads.
#pragma once

#include <string>
#include <vector>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/config_record.h"
#include "common/node_stats.h"
#include "common/search_data.h"
#include "common/text.h"
#include "tests/support/temp_dir.h"

namespace vornix::testing {

// Where node n's statistics record starts, as the layout table of the
// configuration file gives it (written out here, not taken from the code).
inline size_t NodeRecordAt(int node) {
  return 3477 + 220 * size_t(node);
}

// A configuration file: the main record (2497 bytes), the search data (1200),
// then the records of nodes 1, 2, ... (220 bytes each).
inline std::string ConfigFileBytes(const ConfigRecord& main, const SearchData& search,
                                   const std::vector<NodeStats>& nodes = {}) {
  const auto record = main.Encode();
  const auto tables = search.Encode();
  std::string bytes(record.begin(), record.end());
  bytes.append(tables.begin(), tables.end());
  for (const NodeStats& node : nodes) {
    const auto stats = node.Encode();
    bytes.append(stats.begin(), stats.end());
  }
  return bytes;
}

struct BbsFixture {
  TempDir dir;
  ConfigRecord config;
  SearchData search;
  std::string sysopFirst = "Ann", sysopLast = "Smith", bbsName = "The Test Board";
  std::string fileDataDir, userDataDir;
  uint16_t extraDwords = 3;

  BbsFixture() {
    dir.MakeDir("bbs");
    // A run checks that every bulletin's directory is there before it starts.
    dir.MakeDir("bulletins");
    config.Version = kConfigVersion;
    config.BbsDir.Set(dir / "bbs/");
    config.NodeBulletinDir.Set(dir / "bulletins/");
    // Every bulletin has a name (a run refuses an empty one).
    config.FileListPath.Set(dir / "bulletins/FILES.LST");
    config.TopUpDnPath.Set(dir / "bulletins/TOPUPDN.BBS");
    config.TopCallsPath.Set(dir / "bulletins/TOPCALLS.BBS");
    config.WhoYestPath.Set(dir / "bulletins/WHOYEST.BBS");
    config.TopFilesPath.Set(dir / "bulletins/TOP15.BBS");
    config.BirthdayPath.Set(dir / "bulletins/BIRTHDAY.BBS");
    // A speed to look for, as on a board that is set up (a run that scans
    // with an empty speed table warns); no line of the tests' logs holds it.
    search.BaudSearch[0].Set("CONNECT 115200");
    fileDataDir = dir / "files/";
    userDataDir = dir / "users/";
  }

  // The configuration file: main record and search data, or its first size bytes.
  std::string ConfigBytes(size_t size = 3697) const {
    return ConfigFileBytes(config, search).substr(0, size);
  }
  void WriteConfig(const std::string& name = "VORNIXNT.CFG", size_t size = 3697) const {
    dir.Write(name, ConfigBytes(size));
  }

  std::string MakewildBytes(size_t size = bbs_setup::kRecordSize) const {
    std::string bytes(bbs_setup::kRecordSize * 2, '\xEE');  // a second record is never read
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    WriteText(p + bbs_setup::kSysopFirstName, 15, sysopFirst);
    WriteText(p + bbs_setup::kSysopLastName, 15, sysopLast);
    WriteText(p + bbs_setup::kBbsName, 30, bbsName);
    WriteText(p + bbs_setup::kFileDataDir, 67, fileDataDir);
    WriteText(p + bbs_setup::kUserDataDir, 67, userDataDir);
    PutU16(p + bbs_setup::kUserExtraDwords, extraDwords);
    return bytes.substr(0, size);
  }
  void WriteMakewild(size_t size = bbs_setup::kRecordSize) const {
    dir.Write("bbs/makewild.dat", MakewildBytes(size));
  }
};

}  // namespace vornix::testing
