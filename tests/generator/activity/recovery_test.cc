// Recovery from what a stopped trimming left, told by the names alone: the
// earlier sequence (swap name ACTIVITY.TMP shared by the nodes, the log
// moved to the trim name), and states of this program's own names that no
// stop of its own leaves (a file removed or written by hand). Nothing that
// could be the only copy of a text is removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "generator/activity/trim/trim_note.h"
#include "generator/activity/trim/trim_recovery.h"
#include "generator/activity/trim/trim_text.h"
#include "tests/generator/activity/trim_fixture.h"
#include "tests/generator/activity/trim_place.h"

namespace vornix::activity::trimming {
namespace {

// The host's files, for the recoveries that need no faults.
HostEnv host;

// The expected result comes from the same TrimmedText the trimmer's header offers, so these tests
// check which file ends up where and not how the cut itself is made.
const std::string kTrimmedMay = TrimmedText(MayLog(), MayCutoff());

// The bytes "<dir>" are a marker and not content: such an entry becomes a directory. A state that
// needs a real file with exactly that text can't be described this way.
void Make(const testing::TempDir& dir, const DirState& state) {
  for (const auto& [name, bytes] : state) {
    if (bytes == "<dir>") {
      dir.MakeDir(name);
    } else {
      dir.Write(name, bytes);
    }
  }
}

// On the host's files and on files in memory alike.
class RecoveryOnEachEnvTest : public ::testing::TestWithParam<bool> {};

// Each case builds a whole directory, runs the recovery once and compares both the directory and
// the report. The rule behind the table is that a file goes only when its text is known to survive
// elsewhere or is worthless, and is otherwise renamed to a free ".kept" name.
TEST_P(RecoveryOnEachEnvTest, StatesLeftByTheEarlierSequenceAndByHand) {
  const std::string x = MayLog(), t = kTrimmedMay;
  // A second node's log and its trimmed text. They show that a swap file is measured against the
  // other nodes' logs too, although only node 001 is being recovered.
  const std::string x2 = LogText().Call("08:00", "05/06/92", "Node two").text;
  const std::string t2 = TrimmedText(x2, MayCutoff());
  // One call more than the log the swap file was made from. The text t no longer stands at the end
  // of the log, so the swap file has to be kept and not removed.
  const std::string grown = x + NumberedCall("G", 1);
  // Both states list the complete directory, name to bytes, so a leftover or a lost file fails the
  // case as surely as wrong content does. The lines are the report in the order the recovery
  // works.
  struct Case {
    const char* what;
    DirState before;
    DirState after;
    std::vector<std::string> lines;
  };
  // When the log is missing, it is put back before the swap file is judged: with x under
  // ACTIVVRX.001 and t under ACTIVITY.TMP, t can be found at the end of ACTIVITY.001 only after x
  // has returned there. With no log at all, the same t is kept. A new case should state both the
  // files and the lines, even when the recovery does nothing.
  const Case cases[] = {
      // The earlier sequence, stopped at each of its steps.
      {"writing the trimmed text",
       {{"ACTIVITY.001", x}, {"ACTIVVRX.001", t.substr(0, 50)}},
       {{"ACTIVITY.001", x}, {"ACTIVVRX.001", t.substr(0, 50)}},
       {}},
      {"trimmed text written",
       {{"ACTIVITY.001", x}, {"ACTIVVRX.001", t}},
       {{"ACTIVITY.001", x}, {"ACTIVVRX.001", t}},
       {}},
      {"trimmed text moved to the swap name",
       {{"ACTIVITY.001", x}, {"ACTIVITY.TMP", t}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.TMP of a stopped trim removed"}},
      {"log moved to the trim name",
       {{"ACTIVVRX.001", x}, {"ACTIVITY.TMP", t}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.001 put back from ACTIVVRX.001", "ACTIVITY.TMP of a stopped trim removed"}},
      {"trimmed log in place",
       {{"ACTIVITY.001", t}, {"ACTIVVRX.001", x}},
       {{"ACTIVITY.001", t}, {"ACTIVVRX.001", x}},
       {}},
      {"without backup the log was erased first: the swap file may be the only copy",
       {{"ACTIVITY.TMP", t}},
       {{"ACTIVITY.TMP.kept", t}},
       {"Kept ACTIVITY.TMP as ACTIVITY.TMP.kept"}},
      {"the next node's trim erased the swap file",
       {{"ACTIVVRX.001", x}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.001 put back from ACTIVVRX.001"}},
      {"the swap file of another node",
       {{"ACTIVITY.001", x}, {"ACTIVITY.002", x2}, {"ACTIVITY.TMP", t2}},
       {{"ACTIVITY.001", x}, {"ACTIVITY.002", x2}},
       {"ACTIVITY.TMP of a stopped trim removed"}},
      {"the log grew since: its end is no longer the swap file's",
       {{"ACTIVITY.001", grown}, {"ACTIVITY.TMP", t}},
       {{"ACTIVITY.001", grown}, {"ACTIVITY.TMP.kept", t}},
       {"Kept ACTIVITY.TMP as ACTIVITY.TMP.kept"}},
      {"an empty swap file",
       {{"ACTIVITY.001", x}, {"ACTIVITY.TMP", ""}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.TMP of a stopped trim removed"}},
      {"a directory under the swap name",
       {{"ACTIVITY.001", x}, {"ACTIVITY.TMP", "<dir>"}},
       {{"ACTIVITY.001", x}, {"ACTIVITY.TMP", "<dir>"}},
       {}},
      {"the kept name is taken",
       {{"ACTIVITY.TMP", t}, {"ACTIVITY.TMP.kept", "earlier"}},
       {{"ACTIVITY.TMP.kept", "earlier"}, {"ACTIVITY.TMP.kept2", t}},
       {"Kept ACTIVITY.TMP as ACTIVITY.TMP.kept2"}},
      // This program's names in states only a hand makes.
      {"a partial trimmed text",
       {{"ACTIVITY.001", x}, {"ACTIVVRN.001", "part"}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.001: stopped trim undone"}},
      {"a second name of another file, no note",
       {{"ACTIVITY.001", x}, {"ACTIVVRO.001", "other"}},
       {{"ACTIVITY.001", x}, {"ACTIVVRO.001.kept", "other"}},
       {"Kept ACTIVVRO.001 as ACTIVVRO.001.kept", "ACTIVITY.001: stopped trim undone"}},
      {"the log gone, the old log's second name there",
       {{"ACTIVVRO.001", x}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.001 put back from ACTIVVRO.001"}},
      {"the log gone, a trimmed text there",
       {{"ACTIVVRN.001", t}},
       {{"ACTIVVRN.001.kept", t}},
       {"Kept ACTIVVRN.001 as ACTIVVRN.001.kept"}},
      {"a note naming a file that is nowhere",
       {{"ACTIVITY.001", x},
        {"ACTIVVRO.001", "other"},
        {"ACTIVVRJ.001", EncodeTrimNote(TrimNote{})}},
       {{"ACTIVITY.001", x}, {"ACTIVVRO.001.kept", "other"}},
       {"Kept ACTIVVRO.001 as ACTIVVRO.001.kept", "ACTIVITY.001: stopped trim finished"}},
      {"a note cut short",
       {{"ACTIVITY.001", x}, {"ACTIVVRJ.001", "VORNIX TRIM NOTE 1\r\nold 00"}},
       {{"ACTIVITY.001", x}},
       {"ACTIVITY.001: stopped trim undone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new place for each case, so nothing left by one can help or disturb the next. The
    // parameter is true for files in memory and false for the host's.
    std::unique_ptr<TrimPlace> dir = MakeTrimPlace(GetParam());
    dir->Make(c.before);
    const TrimFiles files = dir->Files();
    RecoveryReport report = RecoverTrim(dir->env(), files);
    EXPECT_EQ(dir->State(), c.after);
    // The comparison is by position: the same lines in another order fail.
    EXPECT_EQ(report.lines, c.lines);
    // Where the log is there now, a trim ends in the trimmed log.
    if (c.after.count("ACTIVITY.001") && c.after.at("ACTIVITY.001") == x) {
      // This runs only where the log is again the full May text, so the grown, trimmed and missing
      // logs are passed over. It proves that leftovers don't block the next trim: in the first
      // case ACTIVVRX.001 still holds 50 bytes of trimmed text, and afterwards it must hold the
      // whole former log.
      TrimRequest request{files, MayCutoff(), true, std::nullopt, {}};
      TrimOptions options;
      options.useLeases = !GetParam();  // the memory's files hold no lease
      EXPECT_EQ(TrimActivityLog(dir->env(), request, options).outcome, TrimOutcome::kTrimmed);
      EXPECT_EQ(dir->Read("ACTIVITY.001"), t);
      EXPECT_EQ(dir->Read("ACTIVVRX.001"), x);
    }
  }
}

// Bool() yields false and true, so the whole table runs twice, and PlaceName tells the two runs
// apart in the test names.
INSTANTIATE_TEST_SUITE_P(HostAndMemory, RecoveryOnEachEnvTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return PlaceName(info.param);
                         });

// An empty directory must stay empty: the recovery neither reports anything nor creates a log that
// was not there.
TEST(RecoveryTest, AMissingLogWithNothingLeftIsNoConcern) {
  testing::TempDir dir;
  EXPECT_TRUE(RecoverTrim(host, TrimFilesFor(dir / "ACTIVITY.001")).lines.empty());
  EXPECT_TRUE(StateOf(dir.path()).empty());
}

// The files are written in mixed case and the log is asked for as Activity.001. The log that is
// put back must carry exactly that spelling, since the state is compared by name, letter for
// letter.
TEST(RecoveryTest, NamesAreFoundInAnyLetterCase) {
  testing::TempDir dir;
  Make(dir, {{"ActivVRX.001", MayLog()}, {"Activity.TMP", kTrimmedMay}});
  RecoveryReport report = RecoverTrim(host, TrimFilesFor(dir / "Activity.001"));
  EXPECT_EQ(StateOf(dir.path()), (DirState{{"Activity.001", MayLog()}}));
  // The put-back line comes first because the swap file can be matched only against a log that is
  // in place.
  EXPECT_EQ(report.lines, (std::vector<std::string>{"Activity.001 put back from ActivVRX.001",
                                                    "Activity.TMP of a stopped trim removed"}));
}

}  // namespace
}  // namespace vornix::activity::trimming
