/*
 * Sorts the command line in one pass: four flags are recorded and everything else goes to Rest in
 * its order, for the later parsers of --json, the history options and the DOS-style arguments.
 * Nothing is refused here; an unknown option simply stays in Rest. main uses the result to choose
 * between printing a text, a check and a run.
 */
#include "generator/program_options.h"

#include "generator/history/history_options.h"

namespace vornix {

// One literal built from adjacent strings, printed by main as it stands. Its option list and exit
// codes are plain text, so a change to the options or to the exit codes has to be made here too.
const char* const kVornixHelp =
    "Usage: vornix [--json FILE] [--quiet] [config.cfg] [/F=n [/T]]\n"
    "       vornix --history DIR [--new-files PATH] [--json FILE] [--quiet] [config.cfg]\n"
    "       vornix --check [--json FILE] [--quiet] [config.cfg] [/F=n [/T]]\n"
    "       vornix /?\n"
    "       vornix --help | --version\n"
    "\n"
    "Writes the BBS's daily bulletins from its activity logs and its user and\n"
    "file databases, keeps the per-node statistics in the configuration file and\n"
    "trims the logs, as the configuration says.\n"
    "\n"
    "  config.cfg  the configuration file (its name contains CFG); without one,\n"
    "              VORNIXNT.CFG in the current directory\n"
    "  /F=n        only the file listing of file area n (1 to 999), with n as its\n"
    "              extension; every other function is off for this run\n"
    "  /T          with /F=n: also the top fifteen files of area n\n"
    "  /?          the usage screen\n"
    "  --json FILE at the end of a complete run, also write what it computed as\n"
    "              one JSON document (- for standard output; see\n"
    "              /usr/share/doc/vornix/json.md)\n"
    "  --history DIR  at the end of a complete run, keep its figures as the day's\n"
    "              document DIR/YYYY-MM-DD.json (see /usr/share/doc/vornix/history.md)\n"
    "  --new-files PATH  with --history: the bulletin of the files new since the\n"
    "              previous day's listing\n"
    "  --check     read the configuration and makewild.dat, change nothing, and\n"
    "              say what a run would do and what would stop it\n"
    "  --quiet     print nothing but errors and warnings (for cron mail); with\n"
    "              --check, only the warnings and problems\n"
    "  --help      this help\n"
    "  --version   the version\n"
    "\n"
    "Exit codes: 0 the run is complete (with --check: a run would work); 1 usage\n"
    "screen; 2, 3, 4, 5, 17, 100, 101 a file operation failed, by its DOS error\n"
    "number (file not found, path not found, too many open files, access denied,\n"
    "not the same device, disk read error, disk write error: also a full disk or\n"
    "a failed write to standard output); 65 complete, but a selected node's\n"
    "record lies beyond the end of the configuration; 75 another program holds\n"
    "the configuration; 78 the configuration was refused (with --check: a run\n"
    "would not work); 255 out of memory, or a fault of the program itself.\n"
    "\n"
    "See man vornix.\n";

ProgramOptions TakeProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option with a separate value is passed on together with that value, so that --json --help
    // means a document named --help and does not show the help. The form --json=FILE is one
    // argument and takes the last branch.
    if (arg == "--json" || history::TakesValue(arg)) {
      // The argument after it is the document, whatever it looks like.
      options.Rest.push_back(arg);
      // A missing value is passed on as missing: TakeJsonOption then finds --json as the last
      // argument and refuses it.
      if (i + 1 < args.size()) options.Rest.push_back(args[++i]);
    } else if (arg == "--help") {
      options.Help = true;
    } else if (arg == "--version") {
      // With --help given as well, main prints the help.
      options.Version = true;
    } else if (arg == "--check") {
      options.Check = true;
    } else if (arg == "--quiet") {
      options.Quiet = true;
    } else {
      options.Rest.push_back(arg);
    }
  }
  return options;
}

}  // namespace vornix
