/*
 * Looks for a Chromium-type browser in the PATH directories and runs it through the shell with a
 * time limit. FindChromium's result is meant for RunChromium's browser argument, and an empty
 * result means there is nothing to run.
 */
#include "tests/tools/view/chromium.h"

#include <unistd.h>

#include <cstdlib>

namespace vornix::testing {

std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // The name is the outer loop, so a chromium in the last directory is preferred to a
  // google-chrome in the first.
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string candidate = dirs.substr(start, end - start) + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      // After the last directory end is dirs.size(), so start passes it and the loop ends.
      start = end + 1;
    }
  }
  return {};
}

int RunChromium(const std::string& browser, const std::string& profileDir, const std::string& flags,
                const std::string& url, const std::string& logPath) {
  // Nothing reaches the network: no QUIC, no background fetches, no updates.
  std::string command = "timeout 120 '" + browser +
                        "' --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --user-data-dir='" +
                        profileDir + "'";
  if (geteuid() == 0) command += " --no-sandbox";  // the sandbox refuses to run as root
  // The paths and the URL stand in single quotes and so must not contain one. flags stays bare, to
  // let the shell split it into separate options.
  command += " " + flags + " '" + url + "' 2>>'" + logPath + "'";
  return std::system(command.c_str());
}

}  // namespace vornix::testing
