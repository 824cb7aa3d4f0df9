/*
 * Splits the two history options from the argument list and checks their values.
 * TakeHistoryOptions walks the arguments once, with ValueOf recognising an option and Take storing
 * its value or recording a refusal. CheckHistoryOptions then asks the file system and throws on a
 * bad value; it does not look at Refused, so the caller has to test that itself.
 */
#include "generator/history/history_options.h"

#include <string_view>

#include "common/exit_codes.h"
#include "platform/dos_path.h"
#include "platform/host_paths.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/program_error.h"

namespace vornix::history {

namespace {

constexpr std::string_view kHistory = "--history";
constexpr std::string_view kNewFiles = "--new-files";

// The value of option at args[i] (and its next argument), or nullopt when
// args[i] is another argument.
std::optional<std::string> ValueOf(std::string_view option, const std::vector<std::string>& args,
                                   size_t& i) {
  const std::string& arg = args[i];
  if (arg == option) {
    // Without its value: refused as an empty one.
    if (i + 1 == args.size()) return std::string();
    // Moves i onto the value, so the caller's loop steps past it; the value is taken even when it
    // looks like an option.
    return args[++i];
  }
  // The '=' must follow the name directly, so "--history-x" stays another argument, while
  // "--history=" yields an empty value that Take refuses.
  if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
    return arg.substr(option.size() + 1);
  }
  return std::nullopt;
}

void Take(std::string_view option, std::optional<std::string>& slot, std::string value,
          HistoryOptions& out) {
  // The slot is tested before it is filled, which is how a second use shows; a repeated option
  // with an empty value is reported as given twice.
  if (value.empty() || slot) {
    out.Refused = true;
    out.Refusal = std::string(option) + (slot ? " is given twice" : " needs a value");
  }
  slot = std::move(value);
}

}  // namespace

bool TakesValue(const std::string& arg) {
  return arg == kHistory || arg == kNewFiles;
}

HistoryOptions TakeHistoryOptions(const std::vector<std::string>& args) {
  HistoryOptions out;
  for (size_t i = 0; i < args.size() && !out.Refused; ++i) {
    if (auto dir = ValueOf(kHistory, args, i)) {
      Take(kHistory, out.Dir, std::move(*dir), out);
    } else if (auto path = ValueOf(kNewFiles, args, i)) {
      Take(kNewFiles, out.NewFiles, std::move(*path), out);
    } else {
      out.Rest.push_back(args[i]);
    }
  }
  // The loop stopped at the first refusal, so Rest may be incomplete; clearing both values leaves
  // no half-read option to act on.
  if (out.Refused) {
    out.Dir.reset();
    out.NewFiles.reset();
  }
  return out;
}

void CheckHistoryOptions(Env& env, const HistoryOptions& options) {
  if (options.Dir && !env.IsDirectory(*options.Dir)) {
    throw ProgramError(kExitUsage, "vornix: --history names no directory: " +
                                       EscapeControls(env.HostPath(*options.Dir)));
  }
  if (options.NewFiles && !options.Dir) {
    throw ProgramError(kExitUsage,
                       "vornix: --new-files needs --history: the new files are told from the "
                       "listing the history kept");
  }
  if (options.NewFiles) {
    const std::string host = env.HostPath(*options.NewFiles);
    if (env.IsDirectory(*options.NewFiles)) {
      throw ProgramError(kExitUsage,
                         "vornix: --new-files names a directory: " + EscapeControls(host));
    }
    // The bulletin itself need not exist yet, only the directory it goes into.
    if (!env.IsDirectory(DirectoryOf(host))) {
      throw ProgramError(kExitUsage,
                         "vornix: --new-files names a file in a directory that does not exist: " +
                             EscapeControls(host));
    }
  }
}

}  // namespace vornix::history
