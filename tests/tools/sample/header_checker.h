// A reader of activity-log header lines written for these tests from the
// position rules alone (time at 1..5, name from 7 to two before the first
// "[", place from the first "]" + 4 to before " at" or " on ", date as the
// last eight characters), so the sample's logs are checked against the rules
// rather than against the code that wrote them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornix::testing {

struct HeaderFields {
  bool dated = false;                                      // time and date read as numbers
  int hour = 0, minute = 0, month = 0, day = 0, year = 0;  // year in full
  std::string loginTime;
  std::string name;
  std::string from;
  std::vector<std::string> bauds;  // every BaudOutput text the line contains
};

HeaderFields ReadHeaderByPositions(std::string_view line,
                                   const std::vector<std::string>& baudOutputs);

}  // namespace vornix::testing
