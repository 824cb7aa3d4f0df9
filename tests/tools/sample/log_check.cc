/*
 * Cuts a log into lines at CR LF, then walks them once, remembering only whether the previous line
 * was a separator. The line after a separator goes through ReadHeaderByPositions and opens a
 * LoggedCall; later lines become its content until the next separator. A broken rule is recorded
 * as a non-fatal expectation, so the walk goes on and the test still gets the calls found.
 */
#include "tests/tools/sample/log_check.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/stamp.h"

namespace vornix::testing {

std::vector<LoggedCall> CheckAndSplitLog(const std::string& log,
                                         const std::vector<std::string>& baudOutputs) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "last line without CR LF";
    // Without this break, npos + 2 would wrap round to 1 and the loop would never end. The
    // unterminated tail is left out of the lines.
    if (end == std::string::npos) break;
    lines.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  static const std::regex kCps(R"(\(CPS = [0-9]+\)$)");
  std::vector<LoggedCall> calls;
  bool afterSeparator = false;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 127u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (!line.empty() && line[0] == '-') {
      EXPECT_FALSE(afterSeparator) << "two separators in a row";
      afterSeparator = true;
      continue;
    }
    if (afterSeparator) {
      afterSeparator = false;
      LoggedCall call;
      call.headerLine = line;
      call.header = ReadHeaderByPositions(line, baudOutputs);
      const HeaderFields& h = call.header;
      EXPECT_NE(line.find('['), std::string::npos) << line;
      EXPECT_TRUE(h.dated) << line;
      EXPECT_NE(line.back(), ' ') << line;
      EXPECT_TRUE(h.month >= 1 && h.month <= 12 && h.day >= 1 &&
                  h.day <= DaysInMonth(h.year, h.month) && h.hour <= 23 && h.minute <= 59)
          << line;
      EXPECT_FALSE(h.name.empty()) << line;
      EXPECT_FALSE(h.from.empty()) << line;
      EXPECT_TRUE(h.bauds.size() == 1 || (h.bauds.empty() && h.from == "Local")) << line;
      // Minutes on one scale stay comparable across midnight: 08:30 adds 510 to the day's multiple
      // of 1440.
      call.minute = SerialDay(h.year, h.month, h.day) * 1440 + h.hour * 60 + h.minute;
      calls.push_back(std::move(call));
      continue;
    }
    if (calls.empty()) continue;  // lines before the first separator
    if (line.find("(CPS =") != std::string::npos) {
      EXPECT_TRUE(std::regex_search(line, kCps)) << line;
    }
    calls.back().content.push_back(line);
  }
  EXPECT_FALSE(afterSeparator) << "log ends in a separator";
  return calls;
}

}  // namespace vornix::testing
