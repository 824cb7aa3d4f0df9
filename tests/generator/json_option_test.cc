// --json FILE is taken out of the arguments before the DOS-style command line
// is read.
#include "generator/json_option.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(JsonOptionTest, Cases) {
  struct Case {
    std::vector<std::string> args;
    bool refused;
    std::optional<std::string> file;
    std::vector<std::string> rest;
  } cases[] = {
      {{}, false, std::nullopt, {}},
      {{"my.cfg", "/F=3"}, false, std::nullopt, {"my.cfg", "/F=3"}},
      {{"--json", "out.json"}, false, "out.json", {}},
      {{"my.cfg", "--json", "/srv/www/today.json", "/T"},
       false,
       "/srv/www/today.json",
       {"my.cfg", "/T"}},
      {{"--json=C:\\WWW\\TODAY.JSN", "my.cfg"}, false, "C:\\WWW\\TODAY.JSN", {"my.cfg"}},
      // The file after --json is the file, whatever it looks like.
      {{"--json", "my.cfg"}, false, "my.cfg", {}},
      {{"--json", "--json"}, false, "--json", {}},
      {{"my.cfg", "--json"}, true, std::nullopt, {"my.cfg"}},
      {{"--json="}, true, std::nullopt, {}},
      {{"--json", ""}, true, std::nullopt, {}},
      {{"--json", "a.json", "--json=b.json"}, true, std::nullopt, {}},
      // Only the whole word: these are arguments like any other.
      {{"--jsonx", "-json"}, false, std::nullopt, {"--jsonx", "-json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args[0] + " ...");
    const JsonOption got = TakeJsonOption(c.args);
    EXPECT_EQ(got.Refused, c.refused);
    EXPECT_EQ(got.File, c.file);
    EXPECT_EQ(got.Rest, c.rest);
  }
}

}  // namespace
}  // namespace vornix
