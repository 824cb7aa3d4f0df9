// A configuration file of arbitrary bytes as vornixcfg loads and saves it:
// the version test, the image of the first 3697 bytes, the working values the
// dialogs edit and the image prepared for saving (twice: the second time
// changes nothing), the existence tests of the directory check, and the save
// itself, which changes the first 3697 bytes only and never shortens the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/config_record.h"
#include "editor/config_image.h"
#include "editor/directory_check.h"
#include "editor/editor_state.h"
#include "fuzz/scratch_dir.h"
#include "platform/io_error.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornix;
  const testing::TempDir& dir = fuzz::Scratch();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string name = dir / "VORNIXNT.CFG";
  dir.Write("VORNIXNT.CFG", input);

  const bool valid = ConfigFileIsValid(name);
  Check(valid == (size >= 2 && data[1] == 4 && data[0] >= 10));
  EditorState state;
  try {
    state.image = LoadConfigImage(name);
  } catch (const IoError&) {
    std::abort();
  }
  std::string head = input.substr(0, kConfigHeadSize);
  head.resize(kConfigHeadSize, '\0');
  Check(std::string(state.image.bytes.begin(), state.image.bytes.end()) == head);

  DeriveWorkingValues(state);
  StoreDaysToTrim(state);
  PrepareImageForSave(state);
  const ConfigImage prepared = state.image;
  PrepareImageForSave(state);
  Check(state.image.bytes == prepared.bytes);
  for (const CheckedPath& path : kCheckedPaths) {
    std::string text = state.image.TextAt(path.offset, 67);
    (void)(path.isDirectory ? DirectoryExists(text) : PathNameExists(text));
    (void)DirectoryPart(text);
  }

  try {
    WriteConfigImage(name, state.image);
  } catch (const IoError&) {
    std::abort();
  }
  std::string after;
  Check(dir.Read("VORNIXNT.CFG", after));
  Check(after.size() == std::max(size, kConfigHeadSize));
  Check(after.compare(0, kConfigHeadSize,
                      std::string(prepared.bytes.begin(), prepared.bytes.end())) == 0);
  Check(size <= kConfigHeadSize || after.compare(kConfigHeadSize, std::string::npos, input,
                                                 kConfigHeadSize, std::string::npos) == 0);
  return 0;
}
