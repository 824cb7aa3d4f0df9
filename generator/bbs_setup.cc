/*
 * Loads the BBS setup by reading one fixed-size record into a local buffer and picking the fields
 * out at their offsets. Decoding is separate from file access, so it also works on a record
 * already in memory.
 */
#include "generator/bbs_setup.h"

#include <array>

#include "common/bbs_records.h"
#include "common/bytes.h"
#include "common/text.h"
#include "platform/file.h"

namespace vornix {

BbsSetup DecodeBbsSetup(std::span<const uint8_t> record) {
  const uint8_t* p = record.data();
  BbsSetup setup;
  setup.SysopFirstName = ReadText(p + bbs_setup::kSysopFirstName, 15);
  setup.SysopLastName = ReadText(p + bbs_setup::kSysopLastName, 15);
  setup.BbsName = ReadText(p + bbs_setup::kBbsName, 30);
  setup.FileDataDir = ReadText(p + bbs_setup::kFileDataDir, 67);
  setup.UserDataDir = ReadText(p + bbs_setup::kUserDataDir, 67);
  setup.UserExtraDwords = GetU16(p + bbs_setup::kUserExtraDwords);
  return setup;
}

BbsSetup ReadBbsSetup(Env& env, std::string_view bbsDir) {
  // The name is appended directly, so bbsDir has to end in its path separator.
  File file = env.Open(std::string(bbsDir) + bbs_setup::kFileName, Access::kRead);
  std::array<uint8_t, bbs_setup::kRecordSize> record;
  file.ReadExact(record.data(), record.size());
  file.Close();
  return DecodeBbsSetup(record);
}

}  // namespace vornix
