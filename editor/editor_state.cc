#include "editor/editor_state.h"

#include "common/text.h"
#include "editor/working_values.h"

namespace vornix {

namespace {

constexpr int kExcludeCount = 10;
constexpr size_t kExcludeCapacity = 25;
constexpr size_t kPathCapacity = 67;

std::span<uint8_t> Flags(ConfigImage& image) {
  return image.span(image_offset::kRunFlags, image_offset::kRunFlagCount);
}
std::span<uint8_t> Nodes(ConfigImage& image) {
  return image.span(config_offset::kNodesToProcess, 255);
}
std::span<uint8_t> Areas(ConfigImage& image) {
  return image.span(config_offset::kAreasToProcess, 999);
}

void CompleteDirectory(ConfigImage& image, size_t offset) {
  std::string dir = image.TextAt(offset, kPathCapacity);
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  WriteText(image.at(offset), kPathCapacity, dir);
}

}  // namespace

void DeriveWorkingValues(EditorState& state) {
  ConfigImage& image = state.image;
  state.DaysText = PadNumber(image.bytes[config_offset::kDaysToTrim], 3);
  state.NodeMask = PackBools(Nodes(image), 1, 16);
  for (int g = 1; g <= 12; ++g)
    state.AreaMask[size_t(g - 1)] = PackBools(Areas(image), 16 * (g - 1) + 1, 16);
  state.FlagMask = PackBools(Flags(image), 1, image_offset::kRunFlagCount);
}

void PrepareImageForSave(EditorState& state) {
  ConfigImage& image = state.image;
  CompleteDirectory(image, config_offset::kNodeBulletinDir);
  CompleteDirectory(image, config_offset::kBbsDir);
  UnpackBools(Flags(image), 1, image_offset::kRunFlagCount, state.FlagMask);
  UnpackBools(Nodes(image), 1, 16, state.NodeMask);
  for (int g = 1; g <= 12; ++g)
    UnpackBools(Areas(image), 16 * (g - 1) + 1, 16, state.AreaMask[size_t(g - 1)]);
  for (int i = 0; i < kExcludeCount; ++i) {
    const size_t offset = config_offset::kExcludeNames + size_t(i) * (kExcludeCapacity + 1);
    const std::string name = image.TextAt(offset, kExcludeCapacity);
    const std::string upper = UpperCase(name);
    if (upper != name) WriteText(image.at(offset), kExcludeCapacity, upper);
  }
}

void StoreDaysToTrim(EditorState& state) {
  state.image.bytes[config_offset::kDaysToTrim] = uint8_t(TextToInt(state.DaysText) & 0xFF);
}

}  // namespace vornix
