// Splits a sample activity log into calls and checks every line against the
// layout readers rely on; shared by the unit and end-to-end tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/sample/header_checker.h"

namespace vornix::testing {

struct LoggedCall {
  HeaderFields header;
  std::string headerLine;
  std::vector<std::string> content;
  int64_t minute = 0;  // SerialDay * 1440 + minute of the day
};

// The calls of a log, after checking with gtest expectations that: lines end
// in CR LF and hold at most 127 characters; the only lines starting with "-"
// are separators; every header is dated, names a caller and a place, and
// contains exactly one BaudOutput text or is a local call; CPS reports end the
// line as "(CPS = n)".
std::vector<LoggedCall> CheckAndSplitLog(const std::string& log,
                                         const std::vector<std::string>& baudOutputs);

}  // namespace vornix::testing
