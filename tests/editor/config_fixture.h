// Configuration files for the editor's tests, and an editor run in process
// on a scripted stream of events.
#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/bytes.h"
#include "common/config_record.h"
#include "common/text.h"
#include "editor/editor_app.h"
#include "editor/run_editor.h"
#include "editor/ui/event_source.h"
#include "tests/support/temp_dir.h"

namespace vornix::testing {

// size bytes, every byte 0x5A but the version word (when size allows).
inline std::string ConfigBytes(uint16_t version, size_t size) {
  std::string bytes(size, '\x5A');
  if (size >= 2) PutU16(reinterpret_cast<uint8_t*>(bytes.data()), version);
  return bytes;
}

inline void SetText(std::string& bytes, size_t offset, size_t capacity, std::string_view value) {
  WriteText(reinterpret_cast<uint8_t*>(bytes.data()) + offset, capacity, value);
}

// The editor on a file in a temporary directory, driven by a script.
class EditorRun {
 public:
  explicit EditorRun(const TempDir& dir, const std::string& name = "main.cfg") {
    std::ostringstream out;
    StartUp start = PrepareEditor({dir / name}, "vornixcfg", out);
    if (start.exitCode >= 0) throw std::runtime_error("not a valid configuration: " + out.str());
    state = start.state;
    app = std::make_unique<TEditorApp>(screen, events, state);
    app->Init();
  }
  // Runs the event loop and the exit sequence, as the program does.
  void RunToExit() {
    app->Run();
    if (state.Modified) app->SaveSequence();
  }
  std::string Row(int y) const { return screen.RowText(y + 1); }

  Screen screen;
  ui::ScriptedEvents events;
  EditorState state;
  std::unique_ptr<TEditorApp> app;
};

}  // namespace vornix::testing
