// vornix: the bulletin generator. Runs the driver (or --check); RunMain
// reports whatever stops it and gives the terminal back first.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/program_version.h"
#include "generator/program_options.h"
#include "generator/run_check.h"
#include "generator/run_generator.h"
#include "platform/console.h"
#include "platform/env.h"
#include "platform/plain_console.h"
#include "platform/run_main.h"
#include "platform/screen.h"

int main(int argc, char** argv) {
  // A reader that goes away (vornix | head) must not stop a run halfway
  // through rewriting the logs; its output is simply lost.
  std::signal(SIGPIPE, SIG_IGN);

  const vornix::ProgramOptions options =
      vornix::TakeProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.Help || options.Version) {
    return vornix::RunMain("vornix", [&] {
      std::fputs(
          options.Help ? vornix::kVornixHelp : (vornix::VersionLine("vornix") + "\n").c_str(),
          stdout);
      return 0;
    });
  }
  const std::string programPath = argc > 0 ? argv[0] : "vornix";
  vornix::HostEnv env;
  if (options.Check) {
    vornix::PlainConsole console;
    return vornix::RunMain("vornix", [&] {
      return vornix::RunCheck(options.Rest, programPath, env, console, std::cout, options.Quiet);
    });
  }
  vornix::Screen screen;
  std::unique_ptr<vornix::Console> console =
      options.Quiet ? vornix::OpenQuietConsole() : vornix::OpenConsole();
  return vornix::RunMain(
      "vornix",
      [&] { return vornix::RunGenerator(options.Rest, programPath, env, screen, *console); },
      [&] { console->HideScreen(); });
}
