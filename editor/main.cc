// vornixcfg: the interactive editor of the configuration file. RunMain
// reports whatever stops it; the editor gives the terminal back on its way out.
#include <iostream>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vornix::RunMain("vornixcfg", [&] {
    const int code = vornix::RunEditor(args, argv[0], std::cout, std::cerr);
    std::cout.flush();
    return code;
  });
}
