// The application frame: menu bar and pull-downs by keys and mouse, item and
// status-line keys, and the desktop between them.
#include <gtest/gtest.h>

#include <vector>

#include "editor/ui/application.h"
#include "editor/ui/palette.h"

namespace vornix::ui {
namespace {

// The tests queue keys, clicks and checks in a ScriptedEvents, then run the application's loop
// over them. A check takes its turn in the script, so it sees the menu and screen as the events
// before it left them. TestApp supplies a bar and a status line that share some keys and commands,
// and records the commands that come through the base class unhandled. The tests compare that
// record once the loop has ended, so the whole script must be queued before the loop is run.
constexpr int kCommandOpen = 100, kCommandSave = 101, kCommandAbout = 102, kCommandFlags = 103,
              kCommandExclude = 104;

// A small program: records every command that reaches it.
class TestApp : public Application {
 public:
  using Application::Application;
  std::vector<int> commands;

  // The base class goes first and uses up its own commands, such as quit and menu, so these do not
  // appear in the record. Clearing the event marks the rest as handled.
  void HandleEvent(Event& event) override {
    Application::HandleEvent(event);
    if (event.kind == EventKind::kCommand) {
      commands.push_back(event.command);
      event.Clear();
    }
  }

 protected:
  std::unique_ptr<MenuBar> InitMenuBar(Rect r) override {
    r.size.height = 1;
    return std::make_unique<MenuBar>(
        r, std::vector<MenuItem>{
               Submenu("~\xF0~", {Item("~A~bout", kCommandAbout)}),
               Submenu("~F~ile",
                       {Item("~O~pen", kCommandOpen), Item("~S~ave", kCommandSave, key::F(2), "F2"),
                        Separator(), Item("E~x~it", kCommandQuit, key::Alt('X'), "Alt-X")}),
               Submenu("~S~etup",
                       {Item("~F~lags", kCommandFlags), Item("E~x~clude", kCommandExclude)}),
           });
  }
  // The bottom edge is exclusive: on 25 rows the line lands on row 24. Entries with empty text
  // take no columns and answer to their key alone.
  std::unique_ptr<StatusLine> InitStatusLine(Rect r) override {
    r = {{0, r.bottom() - 1}, {r.Width(), 1}};
    return std::make_unique<StatusLine>(r, std::vector<StatusItem>{
                                               {"", key::F(10), kCommandMenu},
                                               {"~Alt-X~ Exit", key::Alt('X'), kCommandQuit},
                                               {"~F2~ Save", key::F(2), kCommandSave},
                                               {"", key::F(9), kCommandFlags},  // a key only
                                           });
  }
};

class MenuTest : public ::testing::Test {
 protected:
  Screen screen;
  ScriptedEvents events;
  // It is built from the screen and the events, so it must stay declared below them.
  TestApp app{screen, events};
  void SetUp() override { app.Init(); }
  // Runs the script, then quits.
  void Run() {
    events.Add(Event::Command(kCommandQuit));
    app.Run();
  }
  // Rows here and mouse points count from 0, screen cells from 1: Row(24) is the row that At(x,
  // 25) reads.
  std::string Row(int y) { return screen.RowText(y + 1); }
};

TEST_F(MenuTest, FrameDrawsBarDesktopAndStatusLine) {
  events.Check([&] {
    EXPECT_EQ(Row(0).substr(0, 17), "  \xF0  File  Setup ");
    EXPECT_EQ(screen.At(1, 1).attr, color::kMenuNormal);
    EXPECT_EQ(screen.At(4, 1).attr, color::kMenuNormal);  // "≡" is the hot character
    EXPECT_EQ(screen.At(3, 1).attr, color::kMenuHot);
    EXPECT_EQ(screen.At(40, 12).ch, color::kDesktopChar);
    EXPECT_EQ(screen.At(40, 12).attr, color::kDesktop);
    EXPECT_EQ(Row(24).substr(0, 22), " Alt-X Exit  F2 Save  ");
    EXPECT_EQ(screen.At(2, 25).attr, color::kMenuHot);
    EXPECT_EQ(screen.At(7, 25).attr, color::kMenuNormal);
  });
  Run();
  EXPECT_TRUE(app.commands.empty());
}

TEST_F(MenuTest, F10ThenArrowsAndEnterChooseAnItem) {
  events.Key(key::F(10))
      .Check([&] {
        EXPECT_TRUE(app.menuBar()->isOpen());
        EXPECT_FALSE(app.menuBar()->dropped());
        // F10 only lights the first title. Right then moves to File, and Enter drops it.
        EXPECT_EQ(screen.At(2, 1).attr, color::kMenuSelected);
      })
      .Key(key::kRight)
      .Key(key::kEnter)
      .Check([&] {
        // The File pull-down under its title: a frame with a margin column.
        EXPECT_EQ(Row(1).substr(4, 17),
                  " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF ");
        EXPECT_EQ(Row(2).substr(4, 17), " \xB3 Open        \xB3 ");
        // Hints are aligned right in a text column as wide as its longest row: "Exit", two blanks
        // and "Alt-X" make 11, so "Save" and "F2" stand 5 blanks apart.
        EXPECT_EQ(Row(3).substr(4, 17), " \xB3 Save     F2 \xB3 ");
        EXPECT_EQ(Row(4).substr(4, 17),
                  " \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4 ");
        EXPECT_EQ(Row(5).substr(4, 17), " \xB3 Exit  Alt-X \xB3 ");
        EXPECT_EQ(screen.At(9, 3).attr, color::kMenuSelected);  // "Open" is lit
      })
      .Key(key::kDown)
      .Key(key::kEnter);
  Run();
  EXPECT_EQ(app.commands, (std::vector<int>{kCommandSave}));
  EXPECT_FALSE(app.menuBar()->isOpen());
}

TEST_F(MenuTest, DownSkipsSeparatorsAndWraps) {
  // Items count from 0 with the separator included: Open 0, Save 1, separator 2, Exit 3. The
  // second Down therefore goes from 1 to 3.
  events.Key(key::Alt('F')).Key(key::kDown).Key(key::kDown).Check([&] {
    EXPECT_EQ(app.menuBar()->currentItem(), 3);  // Exit, past the separator
  });
  events.Key(key::kDown).Check([&] { EXPECT_EQ(app.menuBar()->currentItem(), 0); });
  events.Key(key::kUp).Check([&] { EXPECT_EQ(app.menuBar()->currentItem(), 3); });
  events.Key(key::kEsc).Key(key::kEsc);
  Run();
  EXPECT_TRUE(app.commands.empty());
}

TEST_F(MenuTest, AltLetterOpensAndHotLetterChooses) {
  events.Key(key::Alt('S')).Check([&] {
    EXPECT_EQ(app.menuBar()->currentTitle(), 2);
    EXPECT_TRUE(app.menuBar()->dropped());
  });
  // Choosing Flags closes the menu, so the next keys start from a closed bar.
  events.Key('f');
  // Alt+letter moves between pull-downs; Alt+Space opens the system menu.
  events.Key(key::Alt('F')).Key(key::Alt('S')).Key(key::Alt('F')).Key('s');
  events.Key(key::Alt(' ')).Key('a');
  Run();
  EXPECT_EQ(app.commands, (std::vector<int>{kCommandFlags, kCommandSave, kCommandAbout}));
}

TEST_F(MenuTest, EscClosesThePullDownThenTheBar) {
  events.Key(key::Alt('F')).Key(key::kEsc).Check([&] {
    EXPECT_TRUE(app.menuBar()->isOpen());
    EXPECT_FALSE(app.menuBar()->dropped());
  });
  events.Key(key::kEsc).Check([&] { EXPECT_FALSE(app.menuBar()->isOpen()); });
  Run();
  EXPECT_TRUE(app.commands.empty());
}

TEST_F(MenuTest, LeftAndRightWrapAroundTheBar) {
  // From File (1), Right goes to Setup (2) and then wraps to 0, with the pull-down still dropped.
  // Left wraps back to Setup, where Enter takes the first item, Flags.
  events.Key(key::Alt('F')).Key(key::kRight).Key(key::kRight).Check([&] {
    EXPECT_EQ(app.menuBar()->currentTitle(), 0);
    EXPECT_TRUE(app.menuBar()->dropped());
  });
  events.Key(key::kLeft).Key(key::kEnter);
  Run();
  EXPECT_EQ(app.commands, (std::vector<int>{kCommandFlags}));
}

TEST_F(MenuTest, MouseOpensTitlesAndChoosesItems) {
  // " File " spans columns 4..9 of the bar; its pull-down starts at column 4.
  events.Click({6, 0}).Check([&] { EXPECT_EQ(app.menuBar()->currentTitle(), 1); });
  // With the bar on row 0 and the pull-down's frame on row 1, Open is on row 2, Save on 3 and the
  // separator on 4.
  events.Click({8, 3});  // Save
  events.Click({12, 0}).Check([&] { EXPECT_EQ(app.menuBar()->currentTitle(), 2); });
  events.Click({6, 0});  // another title while open
  events.Click({6, 4});  // the separator: nothing
  events.Click({60, 12}).Check([&] { EXPECT_FALSE(app.menuBar()->isOpen()); });
  Run();
  EXPECT_EQ(app.commands, (std::vector<int>{kCommandSave}));
}

TEST_F(MenuTest, ItemAndStatusKeysAndClicksGiveCommands) {
  events.Key(key::F(2));   // the item's key
  events.Click({15, 24});  // " F2 Save " on the status line
  events.Click({40, 24});  // no item there
  events.Key(key::Alt('X'));
  // The loop is run directly because Alt+X must end it. The fixture's Run() would add a quit
  // command that stays unread, and the script would not be empty.
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<int>{kCommandSave, kCommandSave}));
  EXPECT_TRUE(events.Empty());
}

TEST_F(MenuTest, WhileAMenuIsOpenMenuAndStatusKeysCloseItAndAct) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<int> commands;  // what reaches the program
    bool quits = false;
  };
  // Setup has an item with the hot letter x, so its rows tell a plain x, which chooses Exclude,
  // from Alt+X, which quits. F9 is on the status line only, so that row shows its keys work while
  // a menu is open.
  const Case cases[] = {
      {"F10, then an item's key", {key::F(10), key::F(2)}, {kCommandSave}},
      {"a pull-down, then an item's key", {key::Alt('F'), key::F(2)}, {kCommandSave}},
      {"a pull-down, then a status-line key", {key::Alt('S'), key::F(9)}, {kCommandFlags}},
      {"Alt+X in a pull-down with an x item", {key::Alt('S'), key::Alt('X')}, {}, true},
      {"a plain letter in the pull-down", {key::Alt('S'), 'x'}, {kCommandExclude}},
      {"Alt+letter looks in the titles", {key::Alt('S'), key::Alt('F'), 'o'}, {kCommandOpen}},
      {"an Alt key of nothing keeps it open", {key::Alt('S'), key::Alt('Q'), 'f'}, {kCommandFlags}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    ScriptedEvents script;
    TestApp program{s, script};
    program.Init();
    for (int k : c.keys) script.Key(k);
    // In the row that quits, the loop ends before this check, which stays in the script with the
    // F2 and the quit command. That is why the script is expected not to be empty there.
    script.Check([&] { EXPECT_FALSE(program.menuBar()->isOpen()); });
    script.Key(key::F(2)).Add(Event::Command(kCommandQuit));
    program.Run();
    std::vector<int> expected = c.commands;
    if (!c.quits) expected.push_back(kCommandSave);  // the F2 after it: the menu had closed
    EXPECT_EQ(program.commands, expected);
    EXPECT_EQ(script.Empty(), !c.quits);
  }
}

// No quit command is queued: running out of input must itself set the quitting state and close the
// open menu.
TEST_F(MenuTest, InputEndingStopsTheLoop) {
  events.Key(key::Alt('F'));
  app.Run();
  EXPECT_TRUE(app.quitting());
  EXPECT_FALSE(app.menuBar()->isOpen());
}

}  // namespace
}  // namespace vornix::ui
