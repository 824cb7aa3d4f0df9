// vornixupd: upgrades a version 4.0 configuration file to version 4.1.
#include <iostream>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/run_main.h"
#include "upgrade/run_upgrade.h"

// Hands the arguments after the program name to RunUpgrade within RunMain, flushing std::cout
// before the exit code goes back through RunMain.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vornix::RunMain("vornixupd", [&] {
    vornix::HostEnv env;
    const int code = vornix::RunUpgrade(env, args, argv[0], std::cout);
    std::cout.flush();
    return code;
  });
}
