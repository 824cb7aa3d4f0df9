// vornixsample: writes a synthetic BBS for trying out and measuring Vornix,
// or a fresh configuration file.
#include <iostream>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tools/sample/make_sample.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return vornix::sample::RunSampleCommand(args, std::cout, std::cerr);
  } catch (const vornix::IoError& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return e.code();
  }
}
