/*
 * Splits the --json option and its value from the other arguments, then lets a run test the target
 * before it starts. TakeJsonOption reports a bad command line through Refused, while CheckJsonFile
 * throws.
 */
#include "generator/json_option.h"

#include <string_view>

#include "common/exit_codes.h"
#include "platform/dos_path.h"
#include "platform/host_paths.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/program_error.h"

namespace vornix {

namespace {

constexpr std::string_view kOption = "--json";

}  // namespace

JsonOption TakeJsonOption(const std::vector<std::string>& args) {
  JsonOption out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> file;
    if (arg == kOption) {
      if (i + 1 == args.size()) {
        out.Refused = true;
        out.Refusal = "--json needs a file name";
        break;
      }
      // The next argument is taken as the file even if it looks like an option: --json --quiet
      // names a file --quiet.
      file = args[++i];
    } else if (arg.starts_with(std::string(kOption) + "=")) {
      file = arg.substr(kOption.size() + 1);
    } else {
      out.Rest.push_back(arg);
      continue;
    }
    // The first refusal is kept. With --json=a --json= the text is "given twice", since File is
    // already set when the empty name arrives.
    if ((file->empty() || out.File) && !out.Refused) {
      out.Refused = true;
      out.Refusal =
          out.File ? "--json is given twice" : "--json needs a file name, not an empty one";
    }
    out.File = std::move(file);
  }
  // Refused and a set File do not occur together in the result.
  if (out.Refused) out.File.reset();
  return out;
}

bool IsStdoutTarget(std::string_view file) {
  return file == "-" || file == "/dev/stdout";
}

void CheckJsonFile(Env& env, const std::string& file) {
  if (IsStdoutTarget(file)) return;
  const std::string host = env.HostPath(file);
  if (env.IsDirectory(file)) {
    throw ProgramError(kExitUsage, "vornix: --json names a directory: " + EscapeControls(host));
  }
  if (!env.IsDirectory(DirectoryOf(host))) {
    throw ProgramError(kExitUsage,
                       "vornix: --json names a file in a directory that does not "
                       "exist: " +
                           EscapeControls(host));
  }
}

}  // namespace vornix
