/*
 * Words the messages for a configuration file that cannot be used, from facts the caller has
 * gathered: size, version word and look-up result. No file is opened here. ConfigFileRefusal
 * returns nothing for a file that passes, while MissingConfigLine always returns a line and so
 * belongs after a failed look-up.
 */
#include "generator/config_checks.h"

#include <cerrno>

#include "common/config_layout.h"

namespace vornix {

namespace {

constexpr std::string_view kNothingChanged = "; nothing was changed.";

}  // namespace

std::string VersionText(uint16_t version) {
  const std::string number = " (" + std::to_string(version) + ")";
  // Must come before the general rule, which would turn 450 into "1.19".
  if (IsOldLayoutVersion(version)) return "4.0" + number;
  // 1034 is 4 * 256 + 10, which gives "4.1"; the division drops the low byte's last digit.
  return std::to_string(version >> 8) + "." + std::to_string((version & 0xFF) / 10) + number;
}

std::optional<std::string> ConfigFileRefusal(const std::string& hostPath, int64_t size,
                                             std::optional<uint16_t> version) {
  const std::string file = "The configuration file " + hostPath;
  // The version is judged before the size, so a short file of the old layout still gets the advice
  // to upgrade. Without a version word both version tests are skipped and the size decides.
  if (version && IsOldLayoutVersion(*version)) {
    return file + " is of version " + VersionText(*version) +
           ", the layout before this one: run vornixupd on it first" + std::string(kNothingChanged);
  }
  if (version && !IsAcceptedVersion(*version)) {
    return file + " is of version " + VersionText(*version) +
           ", which vornix does not read (it reads version 4.1, " +
           std::to_string(kFirstAcceptedVersion) + " to " + std::to_string(kLastAcceptedVersion) +
           ")" + std::string(kNothingChanged);
  }
  if (size < int64_t(kConfigRecordSize)) {
    return file + " holds " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
           ", fewer than its main record (" + std::to_string(kConfigRecordSize) + ")" +
           std::string(kNothingChanged);
  }
  return std::nullopt;
}

std::string MissingConfigLine(const EntryInfo& found, std::string_view currentDir) {
  // An unknown current directory counts as not relative, so no message names an empty one.
  const bool relative = !found.hostPath.starts_with('/') && !currentDir.empty();
  const std::string here = std::string(currentDir);
  std::string why;
  if (found.kind == EntryInfo::Kind::kDirectory) {
    why = "is a directory";
  } else if (found.error == ENOENT || found.error == ENOTDIR) {
    if (!found.reason.empty()) {
      why = "not found (" + found.reason + ")";
    } else {
      // The directory looked in, from the current one.
      const size_t slash = found.hostPath.rfind('/');
      // For "cfg/my.cfg" looked up from /srv/bbs this gives "/srv/bbs/cfg".
      const std::string dir =
          slash == std::string::npos ? here : here + "/" + found.hostPath.substr(0, slash);
      why = relative ? "not found in " + dir : "not found";
    }
  } else {
    why = "not readable (" + found.reason + ")";
  }
  // "not found in" already names the directory; the other reasons get the current one appended.
  if (relative && !why.starts_with("not found in ")) {
    why += " (the current directory is " + here + ")";
  }
  return "Configuration file " + found.hostPath + ": " + why;
}

}  // namespace vornix
