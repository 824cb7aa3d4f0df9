// A temporary BBS for the run driver's tests: a configuration file built from
// a ConfigRecord in code, and a makewild.dat with the six fields it reads.
#pragma once

#include <string>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/config_record.h"
#include "common/search_data.h"
#include "common/text.h"
#include "tests/support/temp_dir.h"

namespace vornix::testing {

struct BbsFixture {
  TempDir dir;
  ConfigRecord config;
  SearchData search;
  std::string sysopFirst = "Ann", sysopLast = "Smith", bbsName = "The Test Board";
  std::string fileDataDir, userDataDir;
  uint16_t extraDwords = 3;

  BbsFixture() {
    dir.MakeDir("bbs");
    config.Version = kConfigVersion;
    config.BbsDir.Set(dir / "bbs/");
    config.NodeBulletinDir.Set(dir / "bulletins/");
    fileDataDir = dir / "files/";
    userDataDir = dir / "users/";
  }

  // The configuration file: main record and search data, or its first size bytes.
  std::string ConfigBytes(size_t size = kConfigHeadSize) const {
    auto record = config.Encode();
    auto tables = search.Encode();
    std::string bytes(record.begin(), record.end());
    bytes.append(tables.begin(), tables.end());
    return bytes.substr(0, size);
  }
  void WriteConfig(const std::string& name = "VORNIXNT.CFG", size_t size = kConfigHeadSize) const {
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
