/*
 * Takes the editor from its command line to its exit code. PrepareEditor settles the arguments,
 * checks the file and loads it while output is still plain text; RunEditor then reports a refusal
 * or opens the screen and runs the application on the loaded state. An exit code of 0 or more in
 * StartUp ends the run before the terminal is touched.
 */
#include "editor/run_editor.h"

#include "common/program_title.h"
#include "common/program_version.h"
#include "common/text.h"
#include "common/usage_refusal.h"
#include "editor/config_access.h"
#include "editor/editor_app.h"
#include "editor/save_sequence.h"
#include "platform/dos_path.h"
#include "platform/io_error.h"

namespace vornix {

namespace {
constexpr size_t kConfigNameCapacity = 67;
constexpr const char* kEditorBanner = "Vornix v4.1 - Configuration Editor";
}  // namespace

const char* const kEditorHelp =
    "Usage: vornixcfg [config.cfg]\n"
    "       vornixcfg /?\n"
    "       vornixcfg --help | --version\n"
    "\n"
    "Edits an existing Vornix configuration file (VORNIXNT.CFG in the current\n"
    "directory unless config.cfg names another; the name contains CFG) in a\n"
    "terminal of at least 80 x 25. F10 opens the menu bar, F2 saves, Alt-X exits\n"
    "(asking to save what changed), F5 to F9 open the paths, nodes, activity,\n"
    "protocol and baud dialogs.\n"
    "\n"
    "  /?          the usage screen\n"
    "  --help      this help\n"
    "  --version   the version\n"
    "\n"
    "Exit codes: 0 after Alt-X; 1 usage screen, a file that is missing or of a\n"
    "version vornixcfg does not read, or no terminal of 80 x 25; 2, 3, 4, 5, 17,\n"
    "100, 101 a file operation failed, by its DOS error number (see vornix\n"
    "--help); 78 a name matches several files that differ only in letter case;\n"
    "255 out of memory, or a fault of the program itself.\n"
    "\n"
    "See man vornixcfg.\n";

void ShowEditorUsage(std::ostream& out, const std::string& programPath) {
  // Leading blanks are dropped so that the 14 written below are the whole indent.
  std::string_view help = kHelpLine;
  while (!help.empty() && help.front() == ' ') help.remove_prefix(1);
  out << '\n';
  out << kEditorBanner << kProgramCredit << '\n';
  out << std::string(14, ' ') << help << '\n';
  out << '\n';
  out << "  Usage : " << programPath << " [config.cfg]\n";
  out << "\n\n";
}

StartUp PrepareEditor(Env& env, const std::vector<std::string>& args,
                      const std::string& programPath, std::ostream& out) {
  StartUp start;
  EditorState& state = start.state;
  state.Host = &env;
  // Ends the start-up with exit code 1. A refusal given here is printed by RunEditor on err;
  // without one, the usage screen stands alone.
  auto usage = [&](std::string refusal = {}) {
    ShowEditorUsage(out, programPath);
    start.exitCode = 1;
    start.refusal = std::move(refusal);
    return start;
  };
  state.Modified = false;
  state.ConfigName = kDefaultConfigName;
  state.ConfigPath = kDefaultConfigName;
  // Looked for in every argument before they are counted, so "a.cfg --help" prints the help and
  // returns 0 instead of being refused as two arguments.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "--version") {
      out << (arg == "--help" ? std::string(kEditorHelp) : VersionLine("vornixcfg") + "\n");
      start.exitCode = 0;
      return start;
    }
  }
  if (args.size() > 1) return usage("more than one argument: " + args[0] + " " + args[1]);
  if (args.size() == 1) {
    if (args[0] == "/?") return usage();
    state.ConfigPath = Cut(args[0], kConfigNameCapacity);
    // The path keeps its letter case for opening the file; the upper-case copy serves the test
    // below and the messages. So "my.cfg" passes as "MY.CFG".
    state.ConfigName = UpperCase(state.ConfigPath);
    if (!Contains(state.ConfigName, "CFG")) {
      // An argument such as "-x" gets here because it lacks CFG, and is then reported as an
      // option, not as a file name.
      return usage(args[0].starts_with("-")
                       ? "unknown option " + args[0]
                       : "the configuration file's name must contain CFG: " + args[0]);
    }
  }
  if (!ConfigFileIsValid(env, state.ConfigPath)) {
    out << "File " << state.ConfigName << " does not exist or is invalid Cfg file.\n";
    out << '\n';
    // No refusal is passed, since the reason is already on out.
    return usage();
  }
  state.head = LoadConfigHead(env, state.ConfigPath);
  DeriveWorkingValues(state);
  state.ConfigShortName = ShortName(state.ConfigName);
  return start;
}

ui::Terminal* EditorScreen::Open(std::string& why) {
  // The terminal stays owned by this object: the returned pointer is good until Close, and null
  // when opening failed, with the reason in why.
  terminal_ = ui::Terminal::Open(screen_, why);
  return terminal_.get();
}

int RunEditor(Env& env, const std::vector<std::string>& args, const std::string& programPath,
              std::ostream& out, std::ostream& err, EditorScreen& screen) {
  StartUp start = PrepareEditor(env, args, programPath, out);
  if (!start.refusal.empty()) {
    // Flushed first so that the usage screen comes before the refusal on a shared terminal.
    out.flush();
    err << EscapeControls(UsageRefusalLine("vornixcfg", start.refusal)) << '\n';
  }
  if (start.exitCode >= 0) return start.exitCode;
  out.flush();
  if (!ui::Terminal::Available()) {
    err << "vornixcfg: needs a terminal on standard input and output; nothing was changed.\n";
    return 1;
  }
  std::string why;
  ui::Terminal* terminal = screen.Open(why);
  if (!terminal) {
    err << "vornixcfg: " << why << "; nothing was changed.\n";
    return 1;
  }
  EditorState& state = start.state;
  EditorApp app(screen.screen(), *terminal, state);
  app.Init();
  // Run returns when the user quits. Without changes the save question is skipped; a saved or
  // declined answer leaves, and only a refused save starts Run again with the changes still in
  // state.
  for (;;) {
    app.Run();
    // Leaving with changes asks to save them; the question may still be declined.
    if (!state.Modified || SaveSequence(app, state) != SaveResult::kRefused) break;
  }
  // An exception skips this line; the handler in main then closes the screen, and a second Close
  // does nothing.
  screen.Close();
  return 0;
}

}  // namespace vornix
