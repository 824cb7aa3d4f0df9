// The fields of the BBS's setup file "makewild.dat" that the generator uses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace vornix {

struct BbsSetup {
  std::string SysopFirstName;  // capacity 15
  std::string SysopLastName;   // capacity 15
  std::string BbsName;         // capacity 30
  std::string FileDataDir;     // capacity 67, ends in "\"
  std::string UserDataDir;     // capacity 67, ends in "\"
  uint16_t UserExtraDwords = 0;
};

// REQUIRES: record.size() >= 807 (one makewild.dat record).
BbsSetup DecodeBbsSetup(std::span<const uint8_t> record);

// Reads the first record of bbsDir + "makewild.dat". A missing file or one
// shorter than a record throws IoError.
BbsSetup ReadBbsSetup(Env& env, std::string_view bbsDir);

}  // namespace vornix
