/*
 * Builds the environment for running a program under libfaketime. One function finds the library
 * file and the other turns a date and time into the entries that preload it.
 */
#include "tests/support/fake_clock.h"

#include <unistd.h>

#include <cstdlib>

#include "common/text.h"

namespace vornix::testing {

std::string FakeClockLibrary() {
  if (const char* lib = std::getenv("VORNIX_FAKETIME_LIB"); lib && *lib) return lib;
  for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                                "/usr/lib/faketime/libfaketime.so.1"}) {
    if (access(candidate, R_OK) == 0) return candidate;
  }
  return "";
}

std::vector<std::string> FakeClockEnv(const DateTime& at) {
  // The year is written as it is and the other fields get two digits: 5 January 2026, 8:03:09
  // gives "2026-01-05 08:03:09".
  const std::string when = std::to_string(at.Year) + "-" + PadLeft(at.Month, 2, '0') + "-" +
                           PadLeft(at.Day, 2, '0') + " " + PadLeft(at.Hour, 2, '0') + ":" +
                           PadLeft(at.Minute, 2, '0') + ":" + PadLeft(at.Second, 2, '0');
  // The preloaded library comes before a sanitizer's runtime.
  std::string asan = "verify_asan_link_order=0";
  // Options already set are kept in front, since a second ASAN_OPTIONS entry would replace them.
  if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) {
    asan = std::string(old) + ":" + asan;
  }
  return {"LD_PRELOAD=" + FakeClockLibrary(), "FAKETIME=@" + when, "FAKETIME_DONT_FAKE_MONOTONIC=1",
          "ASAN_OPTIONS=" + asan};
}

}  // namespace vornix::testing
