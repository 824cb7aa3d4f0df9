// vornixcfg in a real terminal: an 80 x 25 tmux pane driven one key at a
// time, its screens compared with the expected text, the saved file checked
// byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "config_fixture.h"
#include "platform/config_file.h"
#include "platform/file.h"
#include "tmux_pane.h"

namespace vornix {
namespace {

using testing::SetText;
using testing::TempDir;
using testing::TmuxAvailable;
using testing::TmuxPane;
namespace at = testing::at;

const std::string kShade = "\u2591";  // the desktop's light shade

std::string Shades(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kShade;
  return s;
}
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
std::string Desktop() {
  return Shades(80);
}

// A pull-down at column x, w columns wide, as rows of the screen.
std::vector<std::string> PullDown(int x, int w,
                                  const std::vector<std::pair<std::string, std::string>>& items) {
  const std::string left = Shades(x), right = Shades(80 - x - w);
  std::vector<std::string> rows;
  rows.push_back(left + " \u250C" + Repeat("\u2500", w - 4) + "\u2510 " + right);
  for (const auto& [name, hint] : items) {
    if (name.empty()) {
      rows.push_back(left + " \u251C" + Repeat("\u2500", w - 4) + "\u2524 " + right);
      continue;
    }
    std::string text = name + std::string(size_t(w - 6) - name.size() - hint.size(), ' ') + hint;
    rows.push_back(left + " \u2502 " + text + " \u2502 " + right);
  }
  rows.push_back(left + " \u2514" + Repeat("\u2500", w - 4) + "\u2518 " + right);
  return rows;
}

void ExpectRows(const std::vector<std::string>& screen, int first,
                const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(first + int(i)));
    EXPECT_EQ(screen[size_t(first) + i], TmuxPane::TrimRight(rows[i]));
  }
}

class VornixcfgTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  TempDir work;  // the tmux socket and the exit code
  TempDir dir;   // the program's current directory
};

TEST_F(VornixcfgTmuxTest, MenusStatusLineAndSaveWithTheDirectoryCheck) {
  std::string file(5000, '\0');
  PutU16(reinterpret_cast<uint8_t*>(file.data()), 1034);
  for (size_t i = 3697; i < file.size(); ++i) file[i] = char(i * 7);
  SetText(file, at::kFileListPath, 67, dir.path() + "/FILES.BBS");
  // The other file names are there too; an empty one would be asked for.
  for (size_t offset : {at::kTopUpDnPath, at::kTopCallsPath, at::kWhoYestPath, at::kTopFilesPath,
                        at::kBarChartPath, at::kBirthdayPath})
    SetText(file, offset, 67, dir.path() + "/OTHER.BBS");
  SetText(file, at::kBbsDir, 67, dir.path() + "/newbbs");
  SetText(file, at::kExcludeNames, 25, "sysop");
  dir.Write("main.cfg", file);

  TmuxPane pane(work, dir.path(), "vornixcfg", {"main.cfg"});
  ASSERT_TRUE(pane.WaitFor(24, "Config: MAIN.CFG"));
  auto screen = pane.Screen();
  EXPECT_EQ(screen[0], "  \u2261  File  Setup");
  EXPECT_EQ(screen[1], Desktop());
  EXPECT_EQ(screen[23], Desktop());
  EXPECT_EQ(screen[24],
            " Alt-X Exit  F2 Save  Alt-F3 Close" + std::string(25, ' ') + "\u2502Config: MAIN.CFG");

  // F10 opens the bar on its first title; Down drops it.
  pane.Send("F10");
  pane.Send("Down");
  ASSERT_TRUE(pane.WaitFor(2, "About"));
  ExpectRows(pane.Screen(), 1, PullDown(1, 11, {{"About", ""}}));
  pane.Send("Right");
  ASSERT_TRUE(pane.WaitFor(2, "Init Node"));
  ExpectRows(pane.Screen(), 1,
             PullDown(4, 17, {{"Init Node", ""}, {"Save", "F2"}, {"", ""}, {"Exit", "Alt-X"}}));
  pane.Send("Right");
  ASSERT_TRUE(pane.WaitFor(2, "Paths"));
  ExpectRows(pane.Screen(), 1,
             PullDown(10, 24,
                      {{"Paths", "F5"},
                       {"Nodes", "F6"},
                       {"Search Data", "F7"},
                       {"Protocol Data", "F8"},
                       {"Baud Data", "F9"},
                       {"Flags", ""},
                       {"Exclude Names", ""},
                       {"File Areas 1-16", ""},
                       {"File Areas 17-32", ""},
                       {"File Areas 33-48", ""},
                       {"File Areas 49-64", ""},
                       {"File Areas 65-80", ""},
                       {"File Areas 81-96", ""},
                       {"File Areas 97-112", ""},
                       {"File Areas 113-128", ""},
                       {"File Areas 129-144", ""},
                       {"File Areas 145-160", ""},
                       {"File Areas 161-176", ""},
                       {"File Areas 177-192", ""}}));
  pane.Send("Escape");
  pane.Send("Escape");
  ASSERT_TRUE(pane.WaitFor(2, Desktop()));
  // Alt+F opens File directly.
  pane.Send("M-f");
  ASSERT_TRUE(pane.WaitFor(2, "Init Node"));
  pane.Send("Escape");
  pane.Send("Escape");
  ASSERT_TRUE(pane.WaitFor(2, Desktop()));

  // F2: the save question, centred on the desktop.
  pane.Send("F2");
  ASSERT_TRUE(pane.WaitFor(11, "Save changes to MAIN.CFG?"));
  ExpectRows(pane.Screen(), 9,
             {Shades(25) + "\u2554\u2550[\u25A0]\u2550\u2550 Answer . . . " + Repeat("\u2550", 7) +
                  "\u2557" + Shades(26),
              Shades(25) + "\u2551" + std::string(27, ' ') + "\u2551" + Shades(26),
              Shades(25) + "\u2551 Save changes to MAIN.CFG? \u2551" + Shades(26),
              Shades(25) + "\u2551        Yes   \u2584   No   \u2584   \u2551" + Shades(26)});
  pane.Send("y");
  ASSERT_TRUE(pane.WaitFor(11, "  Check directories ?  "));
  pane.Send("y");
  // Only the BBS directory is missing: its correction dialog comes up.
  ASSERT_TRUE(pane.WaitFor(11, "Path for Makewild.dat"));
  screen = pane.Screen();
  EXPECT_NE(screen[9].find(" Invalid Name or Name\\Path. Please Correct. "), std::string::npos);
  EXPECT_EQ(screen[11].find(dir.path() + "/newbbs\\"),
            std::string(Shades(4) + "\u2551").size() + 26);
  EXPECT_NE(screen[13].find("Ok   \u2584   No   \u2584  Create \u2584"), std::string::npos);
  pane.Send("M-c");
  ASSERT_TRUE(pane.WaitFor(11, Desktop()));

  // The file: exactly its first 3697 bytes changed as the save prescribes.
  ASSERT_TRUE(pane.WaitUntil(
      [&](const std::vector<std::string>&) { return dir.Read("main.cfg") != file; }));
  std::string expected = file;
  SetText(expected, at::kNodeBulletinDir, 67, "\\");
  SetText(expected, at::kBbsDir, 67, dir.path() + "/newbbs\\");
  SetText(expected, at::kExcludeNames, 25, "SYSOP");
  EXPECT_EQ(dir.Read("main.cfg"), expected);
  EXPECT_TRUE(IsDirectory(dir.path() + "/newbbs"));

  // Nothing left unsaved: Alt-X ends at once.
  pane.Send("M-x");
  EXPECT_EQ(pane.WaitForExit(), 0);
  EXPECT_EQ(dir.Read("main.cfg"), expected);
}

// The text inside a dialog's frame on rows first .. last, its lines joined by
// blanks (the box wraps at blanks), the empty ones left out.
std::string BoxText(const std::vector<std::string>& screen, int first, int last) {
  const std::string side = "\u2551";
  std::string text;
  for (int y = first; y <= last; ++y) {
    const std::string& row = screen[size_t(y)];
    const size_t open = row.find(side);
    const size_t close = row.rfind(side);
    if (open == std::string::npos || close == open) continue;
    std::string inner = row.substr(open + side.size(), close - open - side.size());
    inner = TmuxPane::TrimRight(inner);
    inner.erase(0, inner.find_first_not_of(' '));
    if (inner.empty()) continue;
    if (!text.empty()) text += ' ';
    text += inner;
  }
  return text;
}

std::string OwnProcessName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST_F(VornixcfgTmuxTest, WhileAnotherProgramHoldsTheFileSavingIsRefusedAndNothingIsLost) {
  std::string file(3697 + 220, '\0');
  PutU16(reinterpret_cast<uint8_t*>(file.data()), 1034);
  for (size_t i = 3697; i < file.size(); ++i) file[i] = char(i);
  dir.Write("main.cfg", file);
  // This test's process is the other program.
  ConfigFile holder = ConfigFile::Open(dir / "main.cfg", Access::kRead, ConfigLock::kExclusive);
  const std::string refusal = "The configuration file main.cfg is in use by another program (" +
                              OwnProcessName() + ", process " + std::to_string(getpid()) +
                              "); nothing was changed. Your changes are kept: save them again "
                              "when it has finished.";

  TmuxPane pane(work, dir.path(), "vornixcfg", {"main.cfg"});
  ASSERT_TRUE(pane.WaitFor(24, "Config: MAIN.CFG"));
  pane.Send("F6");
  ASSERT_TRUE(pane.WaitFor(4, "Nodes to Process"));
  pane.Send("Space");  // node 1
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitFor(4, Desktop()));

  // F2: the save is refused in a box (60 x 12, centred: rows 6 .. 17).
  pane.Send("F2");
  ASSERT_TRUE(pane.WaitFor(11, "Save changes to MAIN.CFG?"));
  pane.Send("y");
  ASSERT_TRUE(pane.WaitFor(11, "  Check directories ?  "));
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitFor(6, " Not Saved "));
  EXPECT_EQ(BoxText(pane.Screen(), 7, 13), refusal);
  EXPECT_EQ(dir.Read("main.cfg"), file);
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitFor(6, Desktop()));

  // Leaving asks again; refused, the editor stays open with the changes.
  pane.Send("M-x");
  ASSERT_TRUE(pane.WaitFor(11, "Save changes to MAIN.CFG?"));
  pane.Send("y");
  ASSERT_TRUE(pane.WaitFor(11, "  Check directories ?  "));
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitFor(6, " Not Saved "));
  pane.Send("Enter");
  ASSERT_TRUE(pane.WaitFor(6, Desktop()));
  EXPECT_EQ(pane.WaitForExit(300), -1);  // still running
  EXPECT_EQ(dir.Read("main.cfg"), file);

  // Once the other program has finished, leaving saves.
  holder.Close();
  pane.Send("M-x");
  ASSERT_TRUE(pane.WaitFor(11, "Save changes to MAIN.CFG?"));
  pane.Send("y");
  ASSERT_TRUE(pane.WaitFor(11, "  Check directories ?  "));
  pane.Send("Enter");
  EXPECT_EQ(pane.WaitForExit(), 0);
  std::string expected = file;
  expected[285] = 1;  // node 1
  SetText(expected, 1749, 67, "\\");
  SetText(expected, 2089, 67, "\\");
  EXPECT_EQ(dir.Read("main.cfg"), expected);
}

TEST_F(VornixcfgTmuxTest, AFailureGivesTheTerminalBackBeforeItIsReported) {
  dir.Write("main.cfg", std::string("\x0A\x04", 2));
  // The first key read throws std::bad_alloc inside the event loop.
  TmuxPane pane(
      work, dir.path(), "vornixcfg", {"main.cfg"},
      {.env = {"LD_PRELOAD=" VORNIX_THROW_ON_KEY, "ASAN_OPTIONS=verify_asan_link_order=0"}});
  ASSERT_TRUE(pane.WaitFor(24, "Config: MAIN.CFG"));
  pane.Send("F5");
  EXPECT_EQ(pane.WaitForExit(), 255);
  // The editor's screen has gone: the terminal shows the line alone.
  std::vector<std::string> screen = pane.Screen();
  EXPECT_EQ(screen[0], "vornixcfg: out of memory");
  for (size_t y = 1; y < screen.size(); ++y) EXPECT_EQ(screen[y], "") << y;
  EXPECT_EQ(dir.Read("main.cfg"), std::string("\x0A\x04", 2));
}

TEST_F(VornixcfgTmuxTest, InALargerTerminalTheScreenIsCentred) {
  dir.Write("main.cfg", std::string("\x0A\x04", 2));
  // 100 x 31: the 80 x 25 screen starts at column 10, row 3.
  TmuxPane pane(work, dir.path(), "vornixcfg", {"main.cfg"},
                {.columns = 100, .rows = 31, .env = {}});
  ASSERT_TRUE(pane.WaitFor(27, "Config: MAIN.CFG"));
  const std::string margin(10, ' ');
  auto screen = pane.Screen();
  for (int y : {0, 1, 2, 28, 29, 30}) EXPECT_EQ(screen[size_t(y)], "") << y;
  EXPECT_EQ(screen[3], margin + "  \u2261  File  Setup");
  EXPECT_EQ(screen[4], margin + Desktop());
  EXPECT_EQ(screen[26], margin + Desktop());
  EXPECT_EQ(screen[27], margin + " Alt-X Exit  F2 Save  Alt-F3 Close" + std::string(25, ' ') +
                            "\u2502Config: MAIN.CFG");
  // The save question, centred on the desktop, moves with it.
  pane.Send("F2");
  ASSERT_TRUE(pane.WaitFor(3 + 11, "Save changes to MAIN.CFG?"));
  EXPECT_EQ(pane.Screen()[3 + 11],
            margin + Shades(25) + "\u2551 Save changes to MAIN.CFG? \u2551" + Shades(26));
  pane.Send("Escape");
  ASSERT_TRUE(pane.WaitFor(3 + 11, margin + Desktop()));
  // A click on the status line's " F2 Save " (terminal column 26, row 28,
  // counted from 1 as the mouse report counts) asks the same question.
  pane.SendBytes("\x1b[<0;26;28M\x1b[<0;26;28m");
  ASSERT_TRUE(pane.WaitFor(3 + 11, "Save changes to MAIN.CFG?"));
  pane.Send("Escape");
  ASSERT_TRUE(pane.WaitFor(3 + 11, margin + Desktop()));
  pane.Send("M-x");
  EXPECT_EQ(pane.WaitForExit(), 0);
}

TEST_F(VornixcfgTmuxTest, InASmallerTerminalItSaysWhatItNeedsAndDrawsNothing) {
  const std::string file("\x0A\x04", 2);
  dir.Write("main.cfg", file);
  struct Case {
    int columns, rows;
  };
  for (const Case& c : {Case{79, 25}, Case{80, 24}, Case{60, 20}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    TempDir panes;
    TmuxPane pane(panes, dir.path(), "vornixcfg", {"main.cfg"},
                  {.columns = c.columns, .rows = c.rows, .env = {}});
    EXPECT_EQ(pane.WaitForExit(5000), 1);
    const std::string line =
        "vornixcfg: needs a terminal of at least 80 x 25 characters, this one "
        "has " +
        std::to_string(c.columns) + " x " + std::to_string(c.rows) + "; nothing was changed.";
    // The line, wrapped at the pane's width, and nothing else.
    std::vector<std::string> expected;
    for (size_t at = 0; at < line.size(); at += size_t(c.columns))
      expected.push_back(TmuxPane::TrimRight(line.substr(at, size_t(c.columns))));
    expected.resize(size_t(c.rows));
    EXPECT_EQ(pane.Screen(), expected);
    EXPECT_EQ(dir.Read("main.cfg"), file);
  }
}

}  // namespace
}  // namespace vornix
