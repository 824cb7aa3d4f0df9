/*
 * Holds the usage text, turns the arguments into a ViewCommand and decides whether colours show.
 * The parser goes through the arguments once and stops at the first one it refuses. Which options
 * go together is checked only after that pass, when the mode is known, so their order does not
 * matter. Nothing is printed or opened here; a refusal goes back to the caller as text.
 */
#include "tools/view/view_command.h"

namespace vornix {

const char kViewUsage[] =
    "Usage: vornixview [--no-pause] [--color[=WHEN]] FILE...\n"
    "       vornixview --text FILE...\n"
    "       vornixview --html OUT.html FILE...\n"
    "       vornixview --site OUTDIR [--pauses] [--history DIR] [config.cfg]\n"
    "       vornixview --help | --version\n"
    "\n"
    "Shows bulletins written in code page 437 with the BBS display codes @CLS@,\n"
    "@PAUSE@ and @XY@ (colours): on this terminal, as plain UTF-8 text (--text),\n"
    "as one HTML page (--html) or as the day's web site (--site).\n"
    "\n"
    "On a terminal each @PAUSE@ waits for a key (N skips to the next bulletin,\n"
    "Q quits) unless --no-pause is given or the output is not a terminal.\n"
    "Colours show only when the output is a terminal and NO_COLOR is not set;\n"
    "--color=always (or --color) shows them anyway, --color=never never,\n"
    "--color=auto is the default.\n"
    "\n"
    "--site finds every bulletin that the configuration (VORNIXNT.CFG unless\n"
    "named) says vornix writes and makes OUTDIR/index.html and a page for each;\n"
    "pauses show as nothing there unless --pauses is given. With --history DIR\n"
    "(the directory of vornix --history) it adds trends.html and the Atom feed\n"
    "new-files.xml.\n"
    "\n"
    "Exit codes: 0 done; 1 a refused command line (the line after the usage says\n"
    "why); 2, 3, 4, 5, 17, 100, 101 a file operation failed, by its DOS error\n"
    "number (see vornix --help; 101 also a failed write to standard output); 78 a\n"
    "name matches several files that differ only in letter case; 255 out of\n"
    "memory, or a fault of the program itself.\n"
    "\n"
    "See man vornixview.\n";

ViewCommand ParseViewCommand(const std::vector<std::string>& args) {
  ViewCommand command;
  bool modeGiven = false;
  bool colourGiven = false;
  bool optionsEnded = false;
  // Gives back a fresh command with only the refusal set, so nothing parsed before the fault
  // reaches the caller.
  auto refuse = [](std::string why) {
    ViewCommand refused;
    refused.refusal = std::move(why);
    return refused;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" count as file names too.
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      command.files.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      command.help = true;
    } else if (a == "--version") {
      command.version = true;
    } else if (a == "--no-pause") {
      command.noPause = true;
    } else if (a == "--pauses") {
      command.showPauses = true;
    } else if (a == "--history" || a.starts_with("--history=")) {
      // A directory already stored shows that the option was seen before. This works only because
      // an empty one is refused below.
      if (!command.historyDir.empty()) return refuse("--history is given twice");
      if (a == "--history") {
        // The next argument is taken whatever it looks like, even with a leading "-", and the loop
        // then goes on behind it.
        if (++i == args.size()) return refuse("--history needs a directory");
        command.historyDir = args[i];
      } else {
        command.historyDir = a.substr(10);
      }
      if (command.historyDir.empty())
        return refuse("--history needs a directory, not an empty one");
    } else if (a == "--color" || a.starts_with("--color=")) {
      // A bare --color does not take the next argument: "--color never" means always, with a file
      // named "never". When the option is repeated, the last one counts.
      const std::string when = a == "--color" ? "always" : a.substr(8);
      if (when == "always") {
        command.colour = ColourWhen::kAlways;
      } else if (when == "never") {
        command.colour = ColourWhen::kNever;
      } else if (when == "auto") {
        command.colour = ColourWhen::kAuto;
      } else {
        return refuse("--color takes always, never or auto, not \"" + when + "\"");
      }
      colourGiven = true;
    } else if (a == "--text" || a == "--html" || a.starts_with("--html=") || a == "--site" ||
               a.starts_with("--site=")) {
      // Giving the same mode twice is refused as well.
      if (modeGiven) return refuse("only one of --text, --html and --site: " + a);
      modeGiven = true;
      if (a == "--text") {
        command.mode = ViewMode::kText;
        continue;
      }
      const bool site = a.starts_with("--site");
      command.mode = site ? ViewMode::kSite : ViewMode::kHtml;
      // Bound to the field of the chosen mode, so that one piece of code reads the value of both
      // options.
      std::string& out = site ? command.siteDir : command.htmlOut;
      const std::string option = site ? "--site" : "--html";
      if (a == option) {
        if (++i == args.size())
          return refuse(option + " needs " + (site ? "a directory" : "a file name"));
        out = args[i];
      } else {
        // "--site=" and "--html=" are both 7 characters long, so one offset serves both:
        // "--html=a.html" gives "a.html".
        out = a.substr(7);
      }
      if (out.empty())
        return refuse(option + " needs " + (site ? "a directory" : "a file name") +
                      ", not an empty one");
    } else {
      return refuse("unknown option " + a);
    }
  }
  // Comes before the checks on combinations, so "--help --pauses" is accepted, while an unknown
  // option beside --help has already been refused.
  if (command.help || command.version) return command;
  if (command.showPauses && command.mode != ViewMode::kSite)
    return refuse("--pauses goes with --site");
  if (!command.historyDir.empty() && command.mode != ViewMode::kSite) {
    return refuse("--history goes with --site");
  }
  // Needs its own flag because --color=auto leaves the colour at its default, yet is refused with
  // the other modes too.
  if (colourGiven && command.mode != ViewMode::kTerminal) {
    return refuse("--color goes with showing bulletins on the terminal");
  }
  if (command.mode == ViewMode::kSite) {
    // No file at all is fine for this mode, since the configuration's name may be left out.
    if (command.files.size() > 1) return refuse("--site takes one configuration file at most");
  } else if (command.files.empty()) {
    return refuse("no bulletin file given");
  }
  return command;
}

bool UseColours(ColourWhen when, bool stdoutIsTerminal, const char* noColour) {
  switch (when) {
    case ColourWhen::kAlways:
      return true;
    case ColourWhen::kNever:
      return false;
    case ColourWhen::kAuto:
      break;
  }
  // Only kAuto gets here. What NO_COLOR holds does not matter as long as it is not empty: "0"
  // turns the colours off just as "1" does.
  return stdoutIsTerminal && (noColour == nullptr || noColour[0] == '\0');
}

}  // namespace vornix
