// Configuration files for the editor's tests, and an editor run in process
// on a scripted stream of events.
#pragma once

#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/bytes.h"
#include "common/text.h"
#include "editor/editor_app.h"
#include "editor/run_editor.h"
#include "editor/save_sequence.h"
#include "editor/ui/event_source.h"
#include "tests/support/temp_dir.h"

namespace vornix::testing {

// Where the fields lie in the file, written out from the layout table rather
// than taken from the code's constants, so that a mistake the code and its
// tests shared would still fail.
namespace at {
inline constexpr size_t kDaysToTrim = 18;
inline constexpr size_t kExcludeNames = 25;  // 10 texts of capacity 25, 26 bytes apart
inline constexpr size_t kNodesToProcess = 285;
inline constexpr size_t kAreasToProcess = 540;
inline constexpr size_t kBulletinPrefix = 1539;
inline constexpr size_t kFileListPath = 1545;  // the nine paths, 68 bytes apart
inline constexpr size_t kTopUpDnPath = 1613;
inline constexpr size_t kTopCallsPath = 1681;
inline constexpr size_t kNodeBulletinDir = 1749;
inline constexpr size_t kWhoYestPath = 1817;
inline constexpr size_t kTopFilesPath = 1885;
inline constexpr size_t kBarChartPath = 1953;
inline constexpr size_t kBirthdayPath = 2021;
inline constexpr size_t kBbsDir = 2089;
inline constexpr size_t kReservedPaths = 2157;
inline constexpr size_t kSearchData = 2497;
inline constexpr size_t kBaudBbsName = 2497;
inline constexpr size_t kBaudSysopName = 2520;
inline constexpr size_t kBaudSearch = 2543;  // 5 texts of capacity 22
inline constexpr size_t kBaudOutput = 2658;  // 5 texts of capacity 7
inline constexpr size_t kProtocolSearch = 2698;
inline constexpr size_t kProtocolOutput = 2859;
inline constexpr size_t kActivitySearch = 2915;
inline constexpr size_t kActivityOutput = 3306;
inline constexpr size_t kHeadEnd = 3697;  // node 1's record starts here
}  // namespace at

// size bytes, every byte 0x5A but the version word (when size allows).
inline std::string ConfigBytes(uint16_t version, size_t size) {
  std::string bytes(size, '\x5A');
  if (size >= 2) PutU16(reinterpret_cast<uint8_t*>(bytes.data()), version);
  return bytes;
}

inline void SetText(std::string& bytes, size_t offset, size_t capacity, std::string_view value) {
  WriteText(reinterpret_cast<uint8_t*>(bytes.data()) + offset, capacity, value);
}
inline std::string TextAt(const std::string& bytes, size_t offset, size_t capacity) {
  return ReadText(reinterpret_cast<const uint8_t*>(bytes.data()) + offset, capacity);
}

// A head of random bytes with a valid version and sensible length bytes
// (DaysToTrim 7), followed by node records up to size.
inline std::string RandomConfig(size_t size, unsigned seed = 42) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(rng());
  PutU16(reinterpret_cast<uint8_t*>(bytes.data()), 1034);
  bytes[at::kDaysToTrim] = 7;
  bytes[at::kBulletinPrefix] = 3;
  for (size_t i = 0; i < 9; ++i) bytes[at::kFileListPath + 68 * i] = char(10 + i);
  for (size_t i = 0; i < 10; ++i) bytes[at::kExcludeNames + 26 * i] = char(i);
  // The two names and the five searches (capacity 22), the five baud outputs (7).
  for (size_t i = 0; i < 7; ++i) bytes[at::kBaudBbsName + 23 * i] = char(i + 1);
  for (size_t i = 0; i < 5; ++i) bytes[at::kBaudOutput + 8 * i] = char(i + 1);
  for (size_t i = 0; i < 7; ++i) {
    bytes[at::kProtocolSearch + 23 * i] = 2;
    bytes[at::kProtocolOutput + 8 * i] = 3;
  }
  for (size_t i = 0; i < 34; ++i) bytes[at::kActivitySearch + 23 * i] = 4;
  return bytes;
}

// The 3697 bytes that the editor would write for a head.
inline std::string HeadBytes(const ConfigHead& head) {
  const auto main = head.Main.Encode();
  const auto search = head.Search.Encode();
  return std::string(main.begin(), main.end()) + std::string(search.begin(), search.end());
}

// The editor on a file in a temporary directory, driven by a script.
class EditorRun {
 public:
  explicit EditorRun(const TempDir& dir, const std::string& name = "main.cfg") {
    std::ostringstream out;
    StartUp start = PrepareEditor(host, {dir / name}, "vornixcfg", out);
    if (start.exitCode >= 0) throw std::runtime_error("not a valid configuration: " + out.str());
    state = start.state;
    app = std::make_unique<EditorApp>(screen, events, state);
    app->Init();
  }
  // Runs the event loop and the exit sequence, as the program does.
  void RunToExit() {
    app->Run();
    if (state.Modified) SaveSequence(*app, state);
  }
  std::string Row(int y) const { return screen.RowText(y + 1); }
  // Some row of the screen holds text.
  bool Shows(std::string_view text) const {
    for (int y = 0; y < Screen::kRows; ++y)
      if (Row(y).find(text) != std::string::npos) return true;
    return false;
  }
  // The bytes a save would write now, from offset on.
  std::string Head(size_t offset, size_t n) const {
    return HeadBytes(state.head).substr(offset, n);
  }

  HostEnv host;
  Screen screen;
  ui::ScriptedEvents events;
  EditorState state;
  std::unique_ptr<EditorApp> app;
};

}  // namespace vornix::testing
