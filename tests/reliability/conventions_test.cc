// What every program of the system answers as a Linux program: --help on
// standard output with exit code 0, naming its manual page; --version as
// "program (Vornix) version"; and vornixsample makes no directory out of an
// option it does not know.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

const char* const kPrograms[] = {"vornix", "vornixcfg", "vornixupd", "vornixsample", "vornixview"};

TEST(ConventionsTest, EveryProgramAnswersHelpAndVersion) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempDir dir;
    ProgramResult help = RunProgram(program, {"--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: " + std::string(program) + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find(std::string(program) + " --help | --version\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("\nSee man " + std::string(program) + ".\n"), std::string::npos)
        << help.out;

    ProgramResult version = RunProgram(program, {"--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, std::string(program) + " (Vornix) " + VORNIX_VERSION + "\n");
    // Nothing was written where they ran.
    EXPECT_FALSE(dir.Exists("VORNIXNT.CFG"));
  }
}

// The DOS programs' help lists their DOS options too.
TEST(ConventionsTest, TheDosProgramsHelpListsTheirUsageRequest) {
  for (const char* program : {"vornix", "vornixcfg", "vornixupd"}) {
    SCOPED_TRACE(program);
    TempDir dir;
    ProgramResult help = RunProgram(program, {"--help"}, dir.path());
    EXPECT_NE(help.out.find(std::string(program) + " /?\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("[config.cfg]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos) << help.out;
  }
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size()) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Text as the comparison sees it: blanks collapsed, lower case, "FILE..."
// and "file ..." alike.
std::string Plain(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += char(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return ReplaceAll(out, " ...", "...");
}

// The words of one line of a manual page's source, its font macros and
// escapes taken out: .B and .I join their words with blanks, .BR, .RB, .IR,
// .RI, .BI and .IB join them without.
std::string ManLine(const std::string& line) {
  std::string text = line;
  bool joined = false;
  if (!text.empty() && text[0] == '.') {
    const size_t space = text.find(' ');
    const std::string macro = text.substr(1, space == std::string::npos ? text.npos : space - 1);
    joined = macro.size() == 2 && macro != "TP" && macro != "PP" && macro != "SH";
    text = space == std::string::npos ? "" : text.substr(space + 1);
  }
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  std::string out;
  for (const std::string& w : words) out += (out.empty() || joined ? "" : " ") + w;
  for (const char* escape : {"\\fI", "\\fB", "\\fP", "\\fR", "\\&"})
    out = ReplaceAll(out, escape, "");
  out = ReplaceAll(out, "\\-", "-");
  return ReplaceAll(out, "\\(dq", "\"");
}

// The synopsis of a manual page, one entry for each form (".br" between).
std::vector<std::string> ManSynopsis(const std::string& program) {
  std::ifstream in(std::string(VORNIX_SOURCE_DIR) + "/docs/man/" + program + ".1");
  std::vector<std::string> forms(1);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) {
      if (inside) break;
      inside = line == ".SH SYNOPSIS";
    } else if (inside && line == ".br") {
      forms.emplace_back();
    } else if (inside) {
      forms.back() += " " + ManLine(line);
    }
  }
  for (std::string& form : forms) form = Plain(form);
  return forms;
}

// The synopsis of --help: the lines before the first empty one, "Usage: "
// taken off; a line indented further than the program's name goes on the
// form before it.
std::vector<std::string> HelpSynopsis(const std::string& program, const std::string& help) {
  std::istringstream in(help);
  std::vector<std::string> forms;
  for (std::string line; std::getline(in, line) && !line.empty();) {
    if (line.starts_with("Usage: ")) line = line.substr(7);
    const size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.compare(text, program.size() + 1, program + " ") == 0) {
      forms.push_back(line);
    } else if (!forms.empty()) {
      forms.back() += " " + line;
    }
  }
  for (std::string& form : forms) form = Plain(form);
  return forms;
}

TEST(ConventionsTest, TheHelpsSynopsisIsTheManualPages) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempDir dir;
    ProgramResult help = RunProgram(program, {"--help"}, dir.path());
    const std::vector<std::string> fromHelp = HelpSynopsis(program, help.out);
    EXPECT_GE(fromHelp.size(), 2u) << help.out;
    EXPECT_EQ(fromHelp, ManSynopsis(program));
  }
}

// Every exit code a program can end with is in its --help and on its
// manual page.
TEST(ConventionsTest, HelpAndManualPageListEveryExitCode) {
  const std::vector<int> dos = {2, 3, 4, 5, 17, 100, 101};
  struct Case {
    const char* program;
    std::vector<int> codes;
  } cases[] = {
      {"vornix", {0, 1, 65, 75, 78, 255}}, {"vornixcfg", {0, 1, 78, 255}},
      {"vornixupd", {0, 1, 75, 78, 255}},  {"vornixsample", {0, 1, 78, 255}},
      {"vornixview", {0, 1, 78, 255}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.program);
    c.codes.insert(c.codes.end(), dos.begin(), dos.end());
    TempDir dir;
    const std::string help = RunProgram(c.program, {"--help"}, dir.path()).out;
    const size_t from = help.find("Exit codes:");
    ASSERT_NE(from, std::string::npos) << help;
    const std::string helpCodes = help.substr(from, help.find("\n\n", from) - from);
    std::ifstream in(std::string(VORNIX_SOURCE_DIR) + "/docs/man/" + c.program + ".1");
    std::stringstream page;
    page << in.rdbuf();
    const std::string man = page.str();
    const size_t section = man.find(".SH EXIT STATUS");
    ASSERT_NE(section, std::string::npos);
    const std::string manCodes = man.substr(section, man.find("\n.SH ", section + 1) - section);
    for (int code : c.codes) {
      const std::regex number("(^|[^0-9.])" + std::to_string(code) + "([^0-9]|$)");
      EXPECT_TRUE(std::regex_search(helpCodes, number)) << code << " in " << helpCodes;
      EXPECT_TRUE(std::regex_search(manCodes, number)) << code << " in " << manCodes;
    }
  }
}

TEST(ConventionsTest, VornixsampleRefusesWhatIsNoDirectoryName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-V"}, {"-"}, {"/?"}, {"-x", "dir"}, {"dir", "-nodes", "3"}}) {
    SCOPED_TRACE(args[0]);
    TempDir dir;
    ProgramResult r = RunProgram("vornixsample", args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: vornixsample DIR"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists(args[0]));
    EXPECT_FALSE(dir.Exists("dir"));
  }
  // After "--" a name that starts with "-" is a directory.
  TempDir dir;
  ProgramResult r = RunProgram("vornixsample", {"--users", "3", "--", "-odd"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(dir.Exists("-odd/VORNIXNT.CFG"));
}

}  // namespace
}  // namespace vornix
