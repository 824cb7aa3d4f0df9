/*
 * Turns the command line into a SampleCommand and holds the usage text. ParseSampleCommand first
 * looks for help or version, then reads the arguments in order, and last checks the rules that
 * span several options, so these do not depend on the order given. It prints nothing: a refusal
 * comes back as text in the error field, which the caller must test before using the rest.
 */
#include "tools/sample/sample_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace vornix::sample {

// Shown for --help and after a refusal. The defaults, limits and exit codes in it are plain text,
// so a change to them in the code must be repeated here.
const char* const kSampleUsage =
    "Usage: vornixsample DIR [--nodes N] [--users N] [--files N] [--areas N] [--days N]\n"
    "                        [--calls-per-node N] [--seed S] [--now \"YYYY-MM-DD HH:MM\"]\n"
    "                        [--force]\n"
    "       vornixsample --config-only NAME [--bbs-dir DIR]\n"
    "       vornixsample --help | --version\n"
    "\n"
    "Writes a synthetic BBS into DIR (VORNIXNT.CFG, makewild.dat, allusers.dat,\n"
    "allfiles.dat, FileArea.dat, Activity.001 ... and the bulletins/ directory),\n"
    "the same for the same seed and time. Defaults: 4 nodes, 200 users, 500 files,\n"
    "10 areas, 10 days, 20 calls a day per node, seed 1, now = the clock.\n"
    "With --config-only it writes just a fresh configuration file NAME. A DIR\n"
    "that starts with \"-\" goes after \"--\".\n"
    "\n"
    "Exit codes: 0 written; 1 a refused command line (the line before the usage\n"
    "says why), a DIR with files in it without --force, or a NAME that exists;\n"
    "2, 3, 4, 5, 17, 100, 101 a file operation failed, by its DOS error number\n"
    "(see vornix --help); 78 a name matches several files that differ only in\n"
    "letter case; 255 out of memory, or a fault of the program itself.\n"
    "\n"
    "See man vornixsample.\n";

namespace {

// Accepts only a number that fills the whole text: "12x", " 12", "+12" and the empty text fail, as
// does a value too large for T. An unsigned T also refuses "-1". After "12x" value already holds
// 12, so callers must not use it on failure.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Reads exactly width digits, with no sign or blank allowed. On failure value may hold the digits
// read so far.
bool ParseFixed(const std::string& text, size_t at, size_t width, int& value) {
  if (at + width > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<DateTime> ParseNowText(const std::string& text) {
  DateTime t;
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      !ParseFixed(text, 0, 4, t.Year) || !ParseFixed(text, 5, 2, t.Month) ||
      !ParseFixed(text, 8, 2, t.Day) || !ParseFixed(text, 11, 2, t.Hour) ||
      !ParseFixed(text, 14, 2, t.Minute)) {
    return std::nullopt;
  }
  // The month is tested before DaysInMonth is asked about it. "2023-02-29 10:00" has the right
  // shape but fails here; the range of years is left to RunSampleCommand.
  if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) ||
      t.Hour > 23 || t.Minute > 59) {
    return std::nullopt;
  }
  t.Second = 0;
  return t;
}

SampleCommand ParseSampleCommand(const std::vector<std::string>& args) {
  SampleCommand c;
  // Returns a copy of the command with the error set, so a caller can leave with "return
  // fail(...)".
  auto fail = [&](std::string message) {
    c.error = std::move(message);
    return c;
  };
  bool bbsDirGiven = false;
  bool sampleOptionGiven = false;
  bool optionsEnded = false;
  // Help and version win over mistakes elsewhere on the line, even when they stand where an
  // option's value would: "--nodes --help" shows the help. After "--" they are ordinary names.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      c.kind = SampleCommand::Kind::kHelp;
      return c;
    }
    if (arg == "--version") {
      c.kind = SampleCommand::Kind::kVersion;
      return c;
    }
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg == "--force") {
      c.sample.force = true;
      sampleOptionGiven = true;
      continue;
    }
    // The DOS programs' usage request is no directory name here.
    if (!optionsEnded && arg == "/?") return fail("/? is not an option here: see --help");
    // A second "--" also arrives here and is taken as the directory. An empty argument leaves dir
    // empty and ends as "no directory given" if no other follows.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (!c.sample.dir.empty()) return fail("more than one directory given: " + arg);
      c.sample.dir = arg;
      continue;
    }
    static const char* const kValueOptions[] = {
        "--nodes",          "--users", "--files", "--areas",       "--days",
        "--calls-per-node", "--seed",  "--now",   "--config-only", "--bbs-dir"};
    // Checked before the value is fetched, so a mistyped last option is reported as unknown and
    // not as lacking a value.
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) ==
        std::end(kValueOptions)) {
      return fail("unknown option " + arg);
    }
    if (i + 1 >= args.size()) return fail(arg + " needs a value");
    // The next argument is taken whatever it looks like, even with a leading "-". arg still refers
    // to the option's own name after the step.
    const std::string& value = args[++i];
    // Parses into a temporary of the field's own type, so a refused number leaves the field as it
    // was. It sets c.error itself, and callers just return c.
    auto number = [&](auto& field, auto lo, auto hi) {
      using T = std::remove_reference_t<decltype(field)>;
      T v{};
      if (!ParseNumber(value, v) || v < T(lo) || v > T(hi)) {
        c.error = arg + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not \"" + value + "\"";
        return false;
      }
      field = v;
      sampleOptionGiven = true;
      return true;
    };
    constexpr uint64_t kMaxRecords = 100000000;
    if (arg == "--nodes") {
      if (!number(c.sample.nodes, 1, 255)) return c;
    } else if (arg == "--users") {
      if (!number(c.sample.users, 0, kMaxRecords)) return c;
    } else if (arg == "--files") {
      if (!number(c.sample.files, 0, kMaxRecords)) return c;
    } else if (arg == "--areas") {
      if (!number(c.sample.areas, 1, 999)) return c;
    } else if (arg == "--days") {
      if (!number(c.sample.days, 1, 3650)) return c;
    } else if (arg == "--calls-per-node") {
      // The limit is the number of minutes in the longest --days, 3650 * 1440 = 5256000. The limit
      // for the days actually given waits until all options are read.
      int64_t calls = 0;
      if (!number(calls, 0, int64_t(3650) * 1440)) return c;
      c.sample.callsPerNode = calls;
    } else if (arg == "--seed") {
      if (!number(c.sample.seed, 0, UINT64_MAX)) return c;
    } else if (arg == "--now") {
      c.sample.now = ParseNowText(value);
      if (!c.sample.now) return fail("--now takes \"YYYY-MM-DD HH:MM\", not \"" + value + "\"");
      // Set by hand, since only the numeric options go through number(); without it --config-only
      // would accept --now.
      sampleOptionGiven = true;
    } else if (arg == "--config-only") {
      c.kind = SampleCommand::Kind::kConfigOnly;
      c.config.name = value;
    } else if (arg == "--bbs-dir") {
      c.config.bbsDir = value;
      bbsDirGiven = true;
    }
  }

  if (c.kind == SampleCommand::Kind::kConfigOnly) {
    if (!c.sample.dir.empty() || sampleOptionGiven) {
      return fail("--config-only takes only --bbs-dir besides its NAME");
    }
    return c;
  }
  if (bbsDirGiven) return fail("--bbs-dir goes with --config-only");
  if (c.sample.dir.empty()) return fail("no directory given");
  // Each call of a node needs a minute of its own, so one day holds at most 1440 calls.
  const int64_t minutes = int64_t(c.sample.days) * 1440;
  if (c.sample.CallsPerNode() > minutes) {
    // Rounds up to whole days: 1441 calls give 2880 / 1440 = 2, and 2880 calls give 4319 / 1440 =
    // 2 as well.
    return fail("--calls-per-node " + std::to_string(c.sample.CallsPerNode()) + " needs --days " +
                std::to_string((c.sample.CallsPerNode() + 1439) / 1440) +
                " or more (calls of a node are on distinct minutes)");
  }
  return c;
}

}  // namespace vornix::sample
