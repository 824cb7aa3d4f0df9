// The editor's frame: menus, status line and command dispatch.
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::EditorRun;
using testing::TempDir;
namespace key = ui::key;

class EditorAppTest : public ::testing::Test {
 protected:
  TempDir dir;
  // The file is just the head, without node records. It is written anew for each test, because
  // every test gets its own fixture and directory.
  void SetUp() override { dir.Write("main.cfg", ConfigBytes(1034, 3697)); }
};

TEST_F(EditorAppTest, MenusAsListed) {
  EditorRun run(dir);
  const auto& menus = run.app->menuBar()->menus();
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[0].name, "~\xF0~");
  EXPECT_EQ(menus[1].name, "~F~ile");
  EXPECT_EQ(menus[2].name, "~S~etup");
  // A keyCode of 0 with an empty hint means that the item has no shortcut of its own and is
  // reached through the menu.
  struct Expected {
    const char* name;
    int command;
    int keyCode;
    const char* hint;
  };
  auto check = [](const std::vector<ui::MenuItem>& items, const std::vector<Expected>& expected) {
    // ASSERT leaves only this lambda, so a menu of the wrong length is not indexed past its end
    // and the other menus are still checked.
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(expected[i].name);
      EXPECT_EQ(items[i].name, expected[i].name);
      EXPECT_EQ(items[i].command, expected[i].command);
      EXPECT_EQ(items[i].keyCode, expected[i].keyCode);
      EXPECT_EQ(items[i].hint, expected[i].hint);
    }
  };
  check(menus[0].items, {{"~A~bout", 1002, 0, ""}});
  check(menus[1].items, {{"~I~nit Node", 128, 0, ""},
                         {"~S~ave", 125, key::F(2), "F2"},
                         {"", 0, 0, ""},
                         {"E~x~it", ui::kCommandQuit, key::Alt('X'), "Alt-X"}});
  // The letter between tildes picks the item while the menu is open, so a new item needs one that
  // is still free here: the nineteen items use nineteen different ones. The file area commands run
  // from 131 to 142 in group order, 16 areas each, so group g is command 130 + g and the last one
  // ends at area 12 * 16 = 192.
  check(menus[2].items, {{"P~a~ths", 127, key::F(5), "F5"},
                         {"~N~odes", 120, key::F(6), "F6"},
                         {"~S~earch Data", 123, key::F(7), "F7"},
                         {"~P~rotocol Data", 122, key::F(8), "F8"},
                         {"~B~aud Data", 121, key::F(9), "F9"},
                         {"~F~lags", 126, 0, ""},
                         {"E~x~clude Names", 129, 0, ""},
                         {"F~i~le Areas 1-16", 131, 0, ""},
                         {"Fi~l~e Areas 17-32", 132, 0, ""},
                         {"Fil~e~ Areas 33-48", 133, 0, ""},
                         {"File A~r~eas 49-64", 134, 0, ""},
                         {"File Areas ~6~5-80", 135, 0, ""},
                         {"File Areas ~8~1-96", 136, 0, ""},
                         {"File Areas 9~7~-112", 137, 0, ""},
                         {"File Areas 11~3~-128", 138, 0, ""},
                         {"File Areas 12~9~-144", 139, 0, ""},
                         {"File Areas 14~5~-160", 140, 0, ""},
                         {"File Areas ~1~61-176", 141, 0, ""},
                         {"File Areas 177-19~2~", 142, 0, ""}});
}

TEST_F(EditorAppTest, StatusLineAsListed) {
  // The file lies in a subdirectory to show that the status line names it without its directory,
  // and in capitals.
  dir.MakeDir("BBS");
  dir.Write("BBS/main.cfg", ConfigBytes(1034, 3697));
  EditorRun run(dir, "BBS/main.cfg");
  const auto& items = run.app->statusLine()->items();
  ASSERT_EQ(items.size(), 5u);
  // The item has no text and takes no room on the line; it is there to make F10 open the menu.
  EXPECT_EQ(items[0].text, "");
  EXPECT_EQ(items[0].keyCode, key::F(10));
  EXPECT_EQ(items[0].command, ui::kCommandMenu);
  EXPECT_EQ(items[1].text, "~Alt-X~ Exit");
  EXPECT_EQ(items[1].command, ui::kCommandQuit);
  EXPECT_EQ(items[2].text, "~F2~ Save");
  EXPECT_EQ(items[2].command, 125);
  EXPECT_EQ(items[3].text, "~Alt-F3~ Close");
  EXPECT_EQ(items[3].keyCode, key::Alt(key::F(3)));
  EXPECT_EQ(items[3].command, ui::kCommandClose);
  // The item starts at column 36, behind the other texts. Its 23 blanks put the bar at column 59
  // and the name at 60 to 75, which leaves 4 blanks up to column 80.
  EXPECT_EQ(items[4].text, std::string(23, ' ') + "\xB3" + "Config: MAIN.CFG");
  EXPECT_EQ(items[4].command, 125);

  // The steps are only queued here. They run in order inside Run() below, each check seeing the
  // screen as the events before it left it.
  run.events.Check([&] {
    EXPECT_EQ(run.Row(0), "  \xF0  File  Setup " + std::string(63, ' '));
    EXPECT_EQ(run.Row(24), " Alt-X Exit  F2 Save  Alt-F3 Close  " + std::string(23, ' ') + "\xB3" +
                               "Config: MAIN.CFG" + std::string(4, ' '));
  });
  // A click on the config item starts the save sequence.
  run.events.Click({70, 24}).Check(
      [&] { EXPECT_NE(run.Row(11).find("Save changes to MAIN.CFG?"), std::string::npos); });
  // Esc declines the question, so the click leaves the file as it was.
  run.events.Key(key::kEsc);
  run.app->Run();
  // An empty queue proves that the checks were reached; one that never ran would otherwise pass
  // unnoticed.
  EXPECT_TRUE(run.events.Empty());
}

TEST_F(EditorAppTest, KeysWhileAMenuIsOpenCloseItAndAct) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string shown;  // in the dialog that comes up; empty: the editor ends
  };
  const Case cases[] = {
      {"F10 then F5", {key::F(10), key::F(5)}, " Names and/or Paths for Bulletins "},
      {"Alt+F then F2", {key::Alt('F'), key::F(2)}, "Save changes to MAIN.CFG?"},
      {"Alt+S then F6", {key::Alt('S'), key::F(6)}, " Node Processing "},
      {"Alt+S then Alt+X", {key::Alt('S'), key::Alt('X')}, ""},
      {"Alt+S then x", {key::Alt('S'), 'x'}, " Names to Exclude "},
      {"Alt+F then Alt+S then p", {key::Alt('F'), key::Alt('S'), 'p'}, " Protocol Search Data "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a new editor, so no open menu or dialog carries over from the case before.
    EditorRun run(dir);
    for (int k : c.keys) run.events.Key(k);
    // Tells whether the editor was still running after the keys. With Alt+X it ends before the
    // check step is read, and the flag has to stay false.
    bool checked = false;
    run.events.Check([&] {
      checked = true;
      EXPECT_TRUE(run.Shows(c.shown));
      EXPECT_FALSE(run.app->menuBar()->isOpen());
    });
    run.events.Key(key::kEsc);
    run.app->Run();
    EXPECT_EQ(checked, !c.shown.empty());
    // Quitting with steps left in the queue is the sign of Alt+X, where the check and Esc stay
    // unread. In the dialog cases at least one of the two conditions must fail.
    EXPECT_EQ(run.app->quitting() && !run.events.Empty(), c.shown.empty());
  }
}

TEST_F(EditorAppTest, OtherCommandsAreLeftUntouched) {
  EditorRun run(dir);
  ui::Event e = ui::Event::Command(999);
  run.app->HandleEvent(e);
  // A command the editor does not know must stay in the event, so that a caller can still see it;
  // a handled one is cleared to kNothing, as below.
  EXPECT_TRUE(e.IsCommand(999));
  e = ui::Event::Command(kCommandAbout);
  // Esc is queued before the call because the About box runs inside HandleEvent and returns only
  // once it is closed.
  run.events.Key(key::kEsc);
  run.app->HandleEvent(e);
  EXPECT_EQ(e.kind, ui::EventKind::kNothing);
}

}  // namespace
}  // namespace vornix
