// A refusal that ends a program with its own exit code and message, such as
// a configuration held by another run or one of a version the program does
// not read. Thrown where the refusal is found, reported once by RunMain.
#pragma once

#include <stdexcept>
#include <string>

namespace vornix {

class ProgramError : public std::runtime_error {
 public:
  // message may hold several lines (separated by '\n'); it is written to
  // standard error as it is, followed by a line feed.
  ProgramError(int exitCode, const std::string& message)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

}  // namespace vornix
