// vornixsample: writes a synthetic BBS for trying out and measuring Vornix,
// or a fresh configuration file.
#include <iostream>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/run_main.h"
#include "tools/sample/make_sample.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vornix::RunMain("vornixsample", [&] {
    vornix::HostEnv env;
    const int code = vornix::sample::RunSampleCommand(env, args, std::cout, std::cerr);
    std::cout.flush();
    return code;
  });
}
