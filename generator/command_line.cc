/*
 * Sorts the arguments into option text and a configuration file name, then checks the result.
 * NamesConfigFile looks at the file system, while ParseCommandLine reaches it only through the
 * callback it is given.
 */
#include "generator/command_line.h"

#include "common/text.h"

namespace vornix {

namespace {

bool HasDrivePrefix(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

bool NamesConfigFile(Env& env, const std::string& argument) {
  if (HasDrivePrefix(argument)) return false;
  return env.EntryExists(argument) && !env.IsDirectory(argument);
}

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& isConfigFile) {
  CommandLine line;
  if (args.empty()) return line;
  if (args.front() == "/?") {
    line.Usage = true;
    return line;
  }
  for (const std::string& arg : args) {
    if (Contains(arg, "/") && !isConfigFile(arg)) {
      line.OptionText = Cut(line.OptionText + " " + arg, kOptionTextCapacity);
    } else {
      // A later name replaces an earlier one; if only options are given, the default name stays.
      line.ConfigName = Cut(arg, kConfigNameCapacity);
    }
  }
  line.OptionText = UpperCase(line.OptionText);
  // Copied before the name is upper-cased, because file names on Linux are case-sensitive.
  line.ConfigPath = line.ConfigName;
  line.ConfigName = UpperCase(line.ConfigName);
  if (!Contains(line.ConfigName, "CFG")) {
    line.Usage = true;
    return line;
  }
  line.AreaOption = Contains(line.OptionText, "/F=");
  line.TopOption = Contains(line.OptionText, "/T");
  // Two or more arguments need a known option among them: "a.cfg b.cfg" leads to the usage screen.
  if (args.size() >= 2 && !line.AreaOption && !line.TopOption) line.Usage = true;
  return line;
}

}  // namespace vornix
