// vornixcfg: the interactive editor of the configuration file.
#include <iostream>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "platform/io_error.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return vornix::RunEditor(args, argv[0], std::cout, std::cerr);
  } catch (const vornix::IoError& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return e.code();
  }
}
