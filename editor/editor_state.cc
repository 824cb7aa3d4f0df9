/*
 * Converts between the loaded configuration head and the compact values that the dialogs edit.
 * DeriveWorkingValues must run after a load and before PrepareHeadForSave: the masks start as
 * zero, and unpacking them underived would switch off the flags, nodes and areas they cover.
 * DaysText has its own way back, StoreDaysToTrim, which PrepareHeadForSave does not call.
 */
#include "editor/editor_state.h"

#include "common/text.h"
#include "editor/working_values.h"

namespace vornix {

namespace {

// The eleven run flags in file order: run flag k is kRunFlags[k - 1].
constexpr std::array<uint8_t ConfigRecord::*, 11> kRunFlags = {
    &ConfigRecord::FileLister,         &ConfigRecord::TopFiles,        &ConfigRecord::TopUpDn,
    &ConfigRecord::TopCallers,         &ConfigRecord::ScanActivityLog, &ConfigRecord::CombinedLog,
    &ConfigRecord::WhoCalledYesterday, &ConfigRecord::DirectVideo,     &ConfigRecord::RunBarChart,
    &ConfigRecord::BirthdayToday,      &ConfigRecord::BackupLogs,
};
// The masks are 16 bits wide, which the eleven flags, the 16 nodes and the 16 areas of a group all
// fit.
constexpr int kRunFlagCount = int(kRunFlags.size());
constexpr int kMaskedNodes = 16;
constexpr int kAreaGroups = 12;
constexpr int kAreasPerGroup = 16;

std::array<uint8_t, kRunFlags.size()> RunFlags(const ConfigRecord& main) {
  std::array<uint8_t, kRunFlags.size()> flags{};
  for (size_t k = 0; k < kRunFlags.size(); ++k) flags[k] = main.*kRunFlags[k];
  return flags;
}

// A directory gets a "\" unless it ends in a separator already: on the host a
// "/" separates as well, and "/srv/bbs/" must not become "/srv/bbs/\".
void CompleteDirectory(PathText& dir) {
  std::string text = dir.str();
  // The empty test must come first, since back() needs a character. "C:\BBS" becomes "C:\BBS\",
  // and an empty text becomes "\".
  if (text.empty() || (text.back() != '\\' && text.back() != '/')) text += '\\';
  dir.Set(text);
}

}  // namespace

void DeriveWorkingValues(EditorState& state) {
  const ConfigRecord& main = state.head.Main;
  state.DaysText = PadNumber(main.DaysToTrim, 3);
  state.NodeMask = PackBools(main.NodesToProcess, 1, kMaskedNodes);
  // Groups count from 1, as do the entries: group 3 packs entries 33 to 48 into AreaMask[2].
  for (int g = 1; g <= kAreaGroups; ++g)
    state.AreaMask[size_t(g - 1)] =
        PackBools(main.AreasToProcess, kAreasPerGroup * (g - 1) + 1, kAreasPerGroup);
  state.FlagMask = PackBools(RunFlags(main), 1, kRunFlagCount);
}

void PrepareHeadForSave(EditorState& state) {
  ConfigRecord& main = state.head.Main;
  CompleteDirectory(main.NodeBulletinDir);
  CompleteDirectory(main.BbsDir);
  // The flags are separate members, so they are gathered in an array for UnpackBools and then
  // copied back one by one.
  std::array<uint8_t, kRunFlags.size()> flags = RunFlags(main);
  UnpackBools(flags, 1, kRunFlagCount, state.FlagMask);
  for (size_t k = 0; k < kRunFlags.size(); ++k) main.*kRunFlags[k] = flags[k];
  UnpackBools(main.NodesToProcess, 1, kMaskedNodes, state.NodeMask);
  for (int g = 1; g <= kAreaGroups; ++g)
    UnpackBools(main.AreasToProcess, kAreasPerGroup * (g - 1) + 1, kAreasPerGroup,
                state.AreaMask[size_t(g - 1)]);
  for (Text<25>& name : main.ExcludeNames) {
    const std::string upper = UpperCase(name.view());
    // A name already in upper case is not set again, which leaves its stored bytes untouched,
    // those behind the text included.
    if (upper != name.view()) name.Set(upper);
  }
}

void StoreDaysToTrim(EditorState& state) {
  // Keeps the value within the field's one byte: "300" is stored as 300 - 256 = 44.
  state.head.Main.DaysToTrim = uint8_t(TextToInt(state.DaysText) & 0xFF);
}

}  // namespace vornix
