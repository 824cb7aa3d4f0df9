// vornix: the bulletin generator. Runs the driver; RunMain reports whatever
// stops it and gives the terminal back first.
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "generator/run_generator.h"
#include "platform/console.h"
#include "platform/env.h"
#include "platform/run_main.h"
#include "platform/screen.h"

int main(int argc, char** argv) {
  // A reader that goes away (vornix | head) must not stop a run halfway
  // through rewriting the logs; its output is simply lost.
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> args(argv + 1, argv + argc);
  vornix::HostEnv env;
  vornix::Screen screen;
  std::unique_ptr<vornix::Console> console = vornix::OpenConsole();
  return vornix::RunMain(
      "vornix",
      [&] {
        return vornix::RunGenerator(args, argc > 0 ? argv[0] : "vornix", env, screen, *console);
      },
      [&] { console->HideScreen(); });
}
