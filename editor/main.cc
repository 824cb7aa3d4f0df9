// vornixcfg: the interactive editor of the configuration file. RunMain
// reports whatever stops it, after the screen has given the terminal back.
#include <iostream>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "platform/env.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vornix::EditorScreen screen;
  vornix::HostEnv env;
  return vornix::RunMain(
      "vornixcfg",
      [&] {
        const int code = vornix::RunEditor(env, args, argv[0], std::cout, std::cerr, screen);
        std::cout.flush();
        return code;
      },
      [&] { screen.Close(); });
}
