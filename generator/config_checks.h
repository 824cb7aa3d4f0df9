// What the run driver checks of the configuration file before anything
// changes: that it is there, of a version vornix reads, and holds its main
// record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace vornix {

// A version as the sysop knows it, with its number: "4.0 (450)" for the
// previous layout, else the high byte, a dot and the low byte / 10, as in
// "4.1 (1034)" or "4.0 (1024)".
std::string VersionText(uint16_t version);

// The refusal of the configuration file at hostPath, size bytes long, whose
// Version word is version (nothing when the file is shorter than two bytes);
// nothing when vornix reads the file. A version outside what vornixcfg
// accepts is refused, one of the previous layout with the advice to run
// vornixupd; so is a file shorter than the main record.
std::optional<std::string> ConfigFileRefusal(const std::string& hostPath, int64_t size,
                                             std::optional<uint16_t> version);

// The line that goes with the usage screen when the configuration file is
// not there: "Configuration file /srv/bbs/VORNIXNT.CFG: not found" (or ": is
// a directory", ": not readable (permission denied)"). A name relative to
// currentDir (the current directory, "" when unknown) also names it, as in
// "Configuration file VORNIXNT.CFG: not found in /home/bbs".
std::string MissingConfigLine(const EntryInfo& found, std::string_view currentDir);

}  // namespace vornix
