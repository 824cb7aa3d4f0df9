// What the editor holds for the whole run: the file's name, its main record
// and search data as loaded, the working values the dialogs edit, and Modified.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/config_layout.h"
#include "platform/config_file.h"
#include "platform/env.h"

namespace vornix {

struct EditorState {
  // The files: the program's Env (set when the editor is prepared).
  Env* Host = nullptr;
  // The name as the messages show it (upper-cased when given on the command line).
  std::string ConfigName = kDefaultConfigName;
  // The file, named as typed: on a host whose names are case-sensitive,
  // test.cfg is another file than TEST.CFG.
  std::string ConfigPath = kDefaultConfigName;
  std::string ConfigShortName;  // name and extension, for the status line and the save question
  bool Modified = false;
  // The first 3697 bytes of the file as records that keep every byte they do
  // not interpret, so what no dialog changed is written back as it was read.
  ConfigHead head;
  // Bit k = run flag k + 1 (FileLister .. BackupLogs).
  uint16_t FlagMask = 0;
  // DaysToTrim as text, at most 3 characters.
  std::string DaysText;
  // Bit k = NodesToProcess entry k + 1.
  uint16_t NodeMask = 0;
  // AreaMask[g - 1] bit k = AreasToProcess entry 16 (g - 1) + 1 + k, g = 1 .. 12.
  std::array<uint16_t, 12> AreaMask{};
};

// The working values from a freshly loaded head.
void DeriveWorkingValues(EditorState& state);

// Turns the working values back into the head for the file: completes
// NodeBulletinDir and BbsDir with a "\" unless they end in "\" or "/",
// unpacks the masks (entries 17..255 and 193..999 keep their loaded values)
// and upper-cases the names to exclude. Running it again changes nothing more.
void PrepareHeadForSave(EditorState& state);

// DaysToTrim from DaysText (the low byte of its value).
void StoreDaysToTrim(EditorState& state);

}  // namespace vornix
