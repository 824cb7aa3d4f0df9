// Modal dialogs on the virtual screen: placement, frame, focus order, the
// default button, Esc and the close box, hot keys, and the record exchange.
#include <gtest/gtest.h>

#include <vector>

#include "editor/ui/application.h"
#include "editor/ui/button.h"
#include "editor/ui/check_boxes.h"
#include "editor/ui/input_line.h"
#include "editor/ui/label.h"
#include "editor/ui/palette.h"

namespace vornix::ui {
namespace {

class DialogTest : public ::testing::Test {
 protected:
  Screen screen;
  ScriptedEvents events;
  Application app{screen, events};
  void SetUp() override { app.Init(); }
  std::string Row(int y) { return screen.RowText(y + 1); }
  const ScreenCell& Cell(int x, int y) { return screen.At(x + 1, y + 1); }
};

// Two input lines with labels, a cluster and Ok / Cancel, as the setup dialogs have them.
struct Form {
  Dialog dialog{{{10, 3}, {40, 11}}, "Form"};
  InputLine* name;
  InputLine* code;
  CheckBoxes* boxes;
  Button* ok;
  Button* cancel;
  Form() {
    name = dialog.Insert<InputLine>(Rect{{12, 1}, {18, 1}}, 20);
    dialog.Insert<Label>(Rect{{1, 1}, {10, 1}}, "~N~ame", name);
    code = dialog.Insert<InputLine>(Rect{{12, 2}, {7, 1}}, 5);
    dialog.Insert<Label>(Rect{{1, 2}, {10, 1}}, "Code", code);
    boxes = dialog.Insert<CheckBoxes>(Rect{{2, 4}, {28, 3}},
                                      std::vector<std::string>{"One", "Two", "Three", "Four"});
    ok = dialog.Insert<Button>(Rect{{5, 8}, {10, 2}}, "~O~k", kCommandOk, true);
    cancel = dialog.Insert<Button>(Rect{{15, 8}, {10, 2}}, "Cancel", kCommandCancel);
  }
};

TEST_F(DialogTest, PlacedOnTheDesktopWithFrameTitleAndCloseBox) {
  Form f;
  events.Check([&] {
    // (10, 3) on the desktop is screen row 4.
    EXPECT_EQ(Row(4).substr(10, 40), "\xC9\xCD[\xFE]" + std::string(12, '\xCD') + " Form " +
                                         std::string(16, '\xCD') + "\xBB");
    EXPECT_EQ(Row(14).substr(10, 1), "\xC8");
    EXPECT_EQ(Cell(13, 4).attr, color::kCloseIcon);
    EXPECT_EQ(Cell(45, 9).attr, color::kDialog);
    // The shadow: two columns at the right, one row below, darkened.
    EXPECT_EQ(Cell(50, 5).attr, color::kShadow);
    EXPECT_EQ(Cell(51, 14).attr, color::kShadow);
    EXPECT_EQ(Cell(50, 4).attr, color::kDesktop);
    // Labels stand one column in; the focused line's label lights up.
    EXPECT_EQ(Row(5).substr(11, 12), " Name       ");
    EXPECT_EQ(Cell(12, 5).attr, color::kLabelHot);
    EXPECT_EQ(Cell(13, 5).attr, color::kLabelLit);
    EXPECT_EQ(Cell(13, 6).attr, color::kLabel);
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_EQ(screen.absoluteCursorColumn(), 10 + 12 + 1 + 1);
    EXPECT_EQ(screen.absoluteCursorRow(), 5 + 1);
  });
  EXPECT_EQ(app.ExecView(f.dialog), kCommandCancel);  // the script ran out
}

TEST_F(DialogTest, TitleIsCutAtTheFrameWidthLessTenThenCentred) {
  struct Case {
    int width;
    std::string title;
    std::string top;  // the frame's top line
  };
  const std::string h = "\xCD";
  const Case cases[] = {
      // Names to Exclude in its 28-wide frame, whole.
      {28, "Names to Exclude", "\xC9\xCD[\xFE] Names to Exclude " + h + h + h + h + "\xBB"},
      // The questions' title in the 27-wide box of "  Check directories ?  ".
      {27, "Answer . . .", "\xC9\xCD[\xFE]\xCD Answer . . . " + h + h + h + h + h + h + "\xBB"},
      // Cut to 10; the close box is drawn over the blank in front of it.
      {20, "A title longer than ten", "\xC9\xCD[\xFE]A title lo " + h + h + h + "\xBB"},
      {10, "Gone", "\xC9\xCD[\xFE]" + h + h + h + h + "\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Dialog d({{0, 0}, {c.width, 5}}, c.title);
    events.Check([&] { EXPECT_EQ(Row(1).substr(0, size_t(c.width)), c.top); }).Key(key::kEsc);
    app.ExecView(d);
  }
}

TEST_F(DialogTest, CentredDialogIsCentredOnTheDesktop) {
  Dialog d({{0, 0}, {40, 11}}, "About");
  d.SetCentred();
  d.Insert<Button>(Rect{{15, 8}, {10, 2}}, "O~K", kCommandOk, true);
  events.Check([&] { EXPECT_EQ(d.ScreenRect(), (Rect{{20, 7}, {40, 11}})); }).Key(key::kEnter);
  EXPECT_EQ(app.ExecView(d), kCommandOk);
}

TEST_F(DialogTest, ButtonsHaveShadowsAndTheDefaultStandsOut) {
  Form f;
  events.Check([&] {
    // Dialog frame at screen (10, 4): the Ok button's face is columns 16..23, row 12.
    EXPECT_EQ(Row(12).substr(15, 20), "    Ok   \xDC  Cancel \xDC");
    EXPECT_EQ(Row(13).substr(15, 20),
              "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    EXPECT_EQ(Cell(17, 12).attr, color::kButtonDefault);
    EXPECT_EQ(Cell(19, 12).attr, color::kButtonHot);
    EXPECT_EQ(Cell(27, 12).attr, color::kButton);
  });
  app.ExecView(f.dialog);
}

TEST_F(DialogTest, TabAndShiftTabFollowInsertionOrder) {
  Form f;
  std::vector<Control*> seen;
  auto note = [&] { seen.push_back(f.dialog.focusedControl()); };
  events.Check(note);
  for (int i = 0; i < 5; ++i) events.Key(key::kTab).Check(note);
  events.Key(key::kShiftTab).Check(note).Key(key::kShiftTab).Check(note);
  app.ExecView(f.dialog);
  std::vector<Control*> expected = {f.name,   f.code, f.boxes,  f.ok,
                                    f.cancel, f.name, f.cancel, f.ok};
  EXPECT_EQ(seen, expected);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
  {
    Form f;
    events.Type("abc").Key(key::kEnter);
    EXPECT_EQ(app.ExecView(f.dialog), kCommandOk);
  }
  {
    Form f;  // from the cluster: Enter does not toggle, it presses Ok
    events.Key(key::kTab).Key(key::kTab).Key(key::kEnter);
    EXPECT_EQ(app.ExecView(f.dialog), kCommandOk);
    EXPECT_EQ(f.boxes->value(), 0);
  }
  {
    Form f;  // a focused button is the one Enter presses
    events.Key(key::kShiftTab).Check([&] { EXPECT_EQ(f.dialog.ActingDefault(), f.cancel); });
    events.Key(key::kEnter);
    EXPECT_EQ(app.ExecView(f.dialog), kCommandCancel);
  }
  {
    Form f;  // Space presses the focused button
    events.Key(key::kShiftTab).Key(key::kShiftTab).Key(' ');
    EXPECT_EQ(app.ExecView(f.dialog), kCommandOk);
  }
}

TEST_F(DialogTest, EscCloseBoxAndAltF3Cancel) {
  for (Event e :
       {Event::Key(key::kEsc), Event::MouseDown({13, 4}), Event::Key(key::Alt(key::F(3)))}) {
    Form f;
    events.Add(e).Key(key::kEnter);
    EXPECT_EQ(app.ExecView(f.dialog), kCommandCancel);
    events = ScriptedEvents();
  }
}

TEST_F(DialogTest, HotKeysOfLabelsAndButtons) {
  {
    Form f;
    events.Key(key::kTab).Key(key::Alt('N')).Check([&] {
      EXPECT_EQ(f.dialog.focusedControl(), f.name);
    });
    // In an input line a letter is text, so only Alt+O presses Ok.
    events.Type("o").Check([&] { EXPECT_EQ(f.dialog.endState(), 0); });
    events.Key(key::Alt('O'));
    EXPECT_EQ(app.ExecView(f.dialog), kCommandOk);
    EXPECT_EQ(f.name->text(), "o");
  }
  {
    Form f;  // on the cluster a letter alone presses its button
    events.Key(key::kTab).Key(key::kTab).Key('o');
    EXPECT_EQ(app.ExecView(f.dialog), kCommandOk);
  }
}

TEST_F(DialogTest, ClicksFocusAndPress) {
  Form f;
  // The "Code" label at dialog (1..10, 2), the cluster's "Three" at (2, 6).
  events.Click({10 + 3, 4 + 2}).Check([&] { EXPECT_EQ(f.dialog.focusedControl(), f.code); });
  events.Click({10 + 2 + 7, 4 + 4 + 2}).Check([&] {
    EXPECT_EQ(f.dialog.focusedControl(), f.boxes);
    EXPECT_EQ(f.boxes->value(), 0b100);
  });
  events.Click({0, 0});         // outside the dialog: nothing, not even the menu bar
  events.Click({10 + 18, 12});  // Cancel
  EXPECT_EQ(app.ExecView(f.dialog), kCommandCancel);
}

TEST_F(DialogTest, AFullInputLineStillPassesEscEnterTabAndHotKeys) {
  struct Case {
    Event key;
    int expected;
  };
  for (const Case& c :
       {Case{Event::Key(key::kEnter), kCommandOk}, Case{Event::Key(key::kEsc), kCommandCancel},
        Case{Event::Key(key::Alt('O')), kCommandOk}}) {
    Form f;
    events = ScriptedEvents();
    events.Key(key::kTab).Type("123456789").Check([&] { EXPECT_EQ(f.code->text(), "12345"); });
    events.Add(c.key);
    EXPECT_EQ(app.ExecView(f.dialog), c.expected);
  }
  Form f;
  events = ScriptedEvents();
  events.Key(key::kTab).Type("12345").Key(key::kTab).Check(
      [&] { EXPECT_EQ(f.dialog.focusedControl(), f.boxes); });
  app.ExecView(f.dialog);
}

TEST_F(DialogTest, RecordExchangeGoesControlByControlInInsertionOrder) {
  Form f;
  // name: 21 bytes, code: 6 bytes, boxes: 2 bytes; labels and buttons none.
  ASSERT_EQ(f.dialog.DataSize(), 29u);
  std::vector<uint8_t> record(29, 0xEE);
  record[0] = 3;
  record[1] = 'B', record[2] = 'o', record[3] = 'b';
  record[21] = 2;
  record[22] = '4', record[23] = '2';
  record[27] = 0x05, record[28] = 0x00;
  f.dialog.SetData(record);
  EXPECT_EQ(f.name->text(), "Bob");
  EXPECT_EQ(f.code->text(), "42");
  EXPECT_EQ(f.boxes->value(), 5);

  std::vector<uint8_t> back(29, 0);
  f.dialog.GetData(back);
  EXPECT_EQ(back, record);  // unchanged controls give the record back byte for byte

  f.code->SetText("7");
  f.boxes->SetValue(0x8001);
  f.dialog.GetData(back);
  EXPECT_EQ(back[21], 1);
  EXPECT_EQ(back[22], '7');
  EXPECT_EQ(back[23], '2');  // the bytes behind the text stay as they came
  EXPECT_EQ(back[24], 0xEE);
  EXPECT_EQ(back[27], 0x01);
  EXPECT_EQ(back[28], 0x80);
}

TEST_F(DialogTest, FocusStartsOnTheFirstControlThatTakesInputElseTheDefaultButton) {
  Dialog question({{0, 0}, {30, 7}}, "Answer");
  question.Insert<StaticText>(Rect{{1, 1}, {28, 2}}, "\n\x03Sure?");
  question.Insert<Button>(Rect{{6, 3}, {10, 2}}, "~Y~es", kCommandYes);
  auto* no = question.Insert<Button>(Rect{{16, 3}, {9, 2}}, "~N~o", kCommandCancel, true);
  events.Check([&] { EXPECT_EQ(question.focusedControl(), no); }).Key(key::kEnter);
  EXPECT_EQ(app.ExecView(question), kCommandCancel);

  Dialog init({{22, 8}, {30, 6}}, "");
  init.Insert<Button>(Rect{{12, 3}, {10, 2}}, "~Y~es", kCommandYes, true);
  auto* line = init.Insert<InputLine>(Rect{{19, 1}, {5, 1}}, 4);
  events.Check([&] { EXPECT_EQ(init.focusedControl(), line); }).Key('3').Key(key::kEnter);
  EXPECT_EQ(app.ExecView(init), kCommandYes);
  EXPECT_EQ(line->text(), "3");
}

TEST_F(DialogTest, StaticTextCentresMarkedLinesAndBreaksLines) {
  Dialog d({{0, 0}, {30, 8}}, "T");
  d.Insert<StaticText>(Rect{{1, 1}, {28, 4}},
                       "\x03"
                       "abc\nleft\n\x03"
                       "centre me");
  d.Place({0, 1});
  Canvas canvas(screen);
  d.Draw(canvas, true);
  EXPECT_EQ(Row(2).substr(1, 28), "            abc             ");
  EXPECT_EQ(Row(3).substr(1, 28), "left                        ");
  EXPECT_EQ(Row(4).substr(1, 28), "         centre me          ");
}

}  // namespace
}  // namespace vornix::ui
