// A configuration file of arbitrary bytes as vornixcfg loads and saves it:
// the version test, the records of the first 3697 bytes (which give back every
// byte), the working values the dialogs edit and the records prepared for
// saving (twice: the second time changes nothing), the existence tests of the
// directory check, and the save itself, which changes the first 3697 bytes
// only and never shortens the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/config_record.h"
#include "editor/config_access.h"
#include "editor/directory_check.h"
#include "editor/editor_state.h"
#include "fuzz/scratch_dir.h"
#include "platform/env.h"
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
  HostEnv host;

  const bool valid = ConfigFileIsValid(host, name);
  Check(valid == (size >= 2 && data[1] == 4 && data[0] >= 10));
  EditorState state;
  auto headBytes = [](const ConfigHead& head) {
    const auto main = head.Main.Encode();
    const auto search = head.Search.Encode();
    return std::string(main.begin(), main.end()) + std::string(search.begin(), search.end());
  };
  try {
    state.head = LoadConfigHead(host, name);
  } catch (const IoError&) {
    std::abort();
  }
  std::string head = input.substr(0, kConfigHeadSize);
  head.resize(kConfigHeadSize, '\0');
  Check(headBytes(state.head) == head);

  DeriveWorkingValues(state);
  StoreDaysToTrim(state);
  PrepareHeadForSave(state);
  const std::string prepared = headBytes(state.head);
  PrepareHeadForSave(state);
  Check(headBytes(state.head) == prepared);
  for (const CheckedPath& path : kCheckedPaths) {
    std::string text = (state.head.Main.*path.field).str();
    (void)(path.isDirectory ? DirectoryExists(host, text) : PathNameExists(host, text));
    (void)DirectoryPart(text);
  }

  try {
    SaveConfigHead(host, name, state.head);
  } catch (const IoError&) {
    std::abort();
  }
  std::string after;
  Check(dir.Read("VORNIXNT.CFG", after));
  Check(after.size() == std::max(size, kConfigHeadSize));
  Check(after.compare(0, kConfigHeadSize, prepared) == 0);
  Check(size <= kConfigHeadSize || after.compare(kConfigHeadSize, std::string::npos, input,
                                                 kConfigHeadSize, std::string::npos) == 0);
  return 0;
}
