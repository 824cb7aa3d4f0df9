// Headless Chromium for the browser tests: found on the PATH (the tests skip
// where there is none) and run on a page with a fresh profile.
#pragma once

#include <string>

namespace vornix::testing {

// The browser's path, or empty when none is installed.
std::string FindChromium();

// Runs the browser headless on url with the given extra flags (already
// quoted for the shell), a fresh profile under profileDir, and what it prints
// on stderr appended to logPath. Returns the exit status.
int RunChromium(const std::string& browser, const std::string& profileDir, const std::string& flags,
                const std::string& url, const std::string& logPath);

}  // namespace vornix::testing
