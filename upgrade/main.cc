// vornixupd: upgrades a version 4.0 configuration file to version 4.1.
#include <iostream>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "upgrade/run_upgrade.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return vornix::RunUpgrade(args, argv[0], std::cout);
  } catch (const vornix::IoError& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return e.code();
  }
}
