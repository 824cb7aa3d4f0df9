/*
 * Sorts the arguments into option text and a configuration file name, then decides whether the
 * usage screen is due. ParseCommandLine leaves arguments containing "/" to its isConfigFile
 * callback, for which NamesConfigFile is the file system test. The checks run in order: "/?" in
 * first place, a name without CFG, then several arguments with neither /F= nor /T, where
 * TooManyArguments picks the wording.
 */
#include "generator/command_line.h"

#include "common/text.h"

namespace vornix {

namespace {

bool HasDrivePrefix(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Why a command line of two or more arguments without /F= or /T is refused.
std::string TooManyArguments(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& isConfigFile) {
  std::vector<std::string> names;
  for (const std::string& arg : args) {
    // ParseCommandLine keeps only the last name, so "-x my.cfg" passes its CFG test and the stray
    // "-x" is first reported here.
    if (arg.starts_with("-") && !Contains(UpperCase(arg), "CFG")) return "unknown option " + arg;
    if (!Contains(arg, "/") || isConfigFile(arg)) names.push_back(arg);
  }
  if (names.size() >= 2) return "more than one configuration file: " + names[0] + " " + names[1];
  std::string all;
  for (const std::string& arg : args) all += (all.empty() ? "" : " ") + arg;
  return "two or more arguments need /F=n or /T among them: " + all;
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
      // The blank in front ends the option before it: "/F=7" and "/T" become " /F=7 /T", and the
      // area number stops at "7".
      line.OptionText = Cut(line.OptionText + " " + arg, kOptionTextCapacity);
    } else {
      line.ConfigName = Cut(arg, kConfigNameCapacity);
    }
  }
  line.OptionText = UpperCase(line.OptionText);
  // Copied before the upper-casing below, since file names can be case-sensitive.
  line.ConfigPath = line.ConfigName;
  line.ConfigName = UpperCase(line.ConfigName);
  // The default name contains CFG, so a command line of options alone passes.
  if (!Contains(line.ConfigName, "CFG")) {
    line.Usage = true;
    line.Refusal = line.ConfigPath.starts_with("-")
                       ? "unknown option " + line.ConfigPath
                       : "the configuration file's name must contain CFG: " + line.ConfigPath;
    return line;
  }
  line.AreaOption = Contains(line.OptionText, "/F=");
  line.TopOption = Contains(line.OptionText, "/T");
  if (args.size() >= 2 && !line.AreaOption && !line.TopOption) {
    line.Usage = true;
    line.Refusal = TooManyArguments(args, isConfigFile);
  }
  return line;
}

}  // namespace vornix
