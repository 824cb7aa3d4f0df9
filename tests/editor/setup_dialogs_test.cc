// The setup dialogs, the node and file-area selections and Init Node: what a
// value typed into a control does to the image, and Init Node on files.
#include <gtest/gtest.h>

#include <random>

#include "config_fixture.h"
#include "editor/editor_commands.h"

namespace vornix {
namespace {

using testing::ConfigBytes;
using testing::EditorRun;
using testing::SetText;
using testing::TempDir;
using ui::Event;
namespace key = ui::key;
namespace off = config_offset;

// A head of random bytes (valid version, sensible length bytes) and node records.
std::string RandomConfig(size_t size) {
  // The fixed seed gives the same bytes on each call, so a failure can be repeated and a shorter
  // file is a prefix of a longer one.
  std::mt19937 rng(42);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(rng());
  PutU16(reinterpret_cast<uint8_t*>(bytes.data()), 1034);
  // The length bytes and this value are set after the random fill, which would otherwise overwrite
  // them. A loaded 7 is what the days field shows as "  7".
  bytes[off::kDaysToTrim] = 7;
  for (size_t at : {off::kBulletinPrefix}) bytes[at] = 3;
  // Nine paths of 68 bytes, a length byte and up to 67 characters, with lengths 10 to 18. A random
  // length byte could be as high as 255, more than the field holds.
  for (size_t i = 0; i < 9; ++i) bytes[off::kFileListPath + 68 * i] = char(10 + i);
  // Lengths 0 to 9, so the first name is empty.
  for (size_t i = 0; i < 10; ++i) bytes[off::kExcludeNames + 26 * i] = char(i);
  // Search data: BaudBbsName, BaudSysopName, 5 searches, 5 outputs, then protocol and activity.
  const size_t s = kSearchDataOffset;
  for (size_t i = 0; i < 7; ++i) bytes[s + 23 * i] = char(i + 1);
  // The outputs start behind seven texts of 23 bytes, 7 * 23 = 161, and take 8 bytes each.
  for (size_t i = 0; i < 5; ++i) bytes[s + 161 + 8 * i] = char(i + 1);
  // Protocol data begins at 161 + 5 * 8 = 201; its outputs follow seven searches later, at 201 +
  // 161 = 362.
  for (size_t i = 0; i < 7; ++i) bytes[s + 201 + 23 * i] = 2, bytes[s + 362 + 8 * i] = 3;
  // 362 + 7 * 8 = 418, and 34 texts of 23 bytes end at 1200, the end of the search data.
  for (size_t i = 0; i < 34; ++i) bytes[s + 418 + 23 * i] = 4;
  return bytes;
}

class SetupDialogsTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file = RandomConfig(3697 + 220);
  void SetUp() override { dir.Write("main.cfg", file); }
  // Raw bytes with the length bytes included, unlike TextAt. The range offset to offset + n must
  // lie inside the image.
  std::string Image(const EditorRun& run, size_t offset, size_t n) {
    return std::string(run.state.image.bytes.begin() + long(offset),
                       run.state.image.bytes.begin() + long(offset + n));
  }
  std::string TextAt(const EditorRun& run, size_t offset, size_t capacity) {
    return run.state.image.TextAt(offset, capacity);
  }
};

// Types into the prefix, the first path and the ninth path, then compares the bytes in between and
// around them with the file.
TEST_F(SetupDialogsTest, PathsTakeTheirStretchOfTheImage) {
  EditorRun run(dir);
  run.events.Key(key::F(5)).Type("ABCDEFG").Key(key::kTab).Type("x:\\list.txt");
  // From the first path, eight Tabs reach the ninth, so seven paths of 68 bytes are passed over
  // unchanged.
  for (int i = 0; i < 8; ++i) run.events.Key(key::kTab);
  run.events.Type("C:\\BBS").Key(key::kEnter);
  run.app->Run();
  EXPECT_TRUE(run.state.Modified);
  EXPECT_EQ(TextAt(run, off::kBulletinPrefix, 5), "ABCDE");
  EXPECT_EQ(TextAt(run, off::kFileListPath, 67), "x:\\list.txt");
  EXPECT_EQ(TextAt(run, off::kBbsDir, 67), "C:\\BBS");
  // Untouched fields and the bytes behind the texts stay as loaded.
  EXPECT_EQ(Image(run, off::kTopUpDnPath, 68 * 7), file.substr(off::kTopUpDnPath, 68 * 7));
  // The typed path has 11 characters and a length byte, so 68 - 12 = 56 bytes behind it must still
  // hold the old contents.
  EXPECT_EQ(Image(run, off::kFileListPath + 12, 56), file.substr(off::kFileListPath + 12, 56));
  EXPECT_EQ(Image(run, off::kReservedPaths, 340), file.substr(off::kReservedPaths, 340));
  EXPECT_EQ(Image(run, 0, off::kBulletinPrefix), file.substr(0, off::kBulletinPrefix));
}

TEST_F(SetupDialogsTest, BaudDataKeepsItsFifthOutputAndTheLengthLimits) {
  EditorRun run(dir);
  const size_t s = kSearchDataOffset;
  // Insertion order: BBS name, sysop name, five searches, four outputs.
  run.events.Key(key::F(9)).Type("My BBS").Key(key::kTab).Type("The Sysop").Key(key::kTab);
  // The field holds 22 characters, so the final 3 is dropped.
  run.events.Type("12345678901234567890123").Key(key::kTab);  // 23 characters
  // Three Tabs pass the searches that are left and the fourth enters the outputs.
  for (int i = 0; i < 4; ++i) run.events.Key(key::kTab);
  run.events.Type("1234567890").Key(key::kEnter);  // BaudOutput[1]
  run.app->Run();
  EXPECT_EQ(TextAt(run, s, 22), "My BBS");
  EXPECT_EQ(TextAt(run, s + 23, 22), "The Sysop");
  EXPECT_EQ(TextAt(run, s + 46, 22), "1234567890123456789012");
  EXPECT_EQ(TextAt(run, s + 161, 7), "1234567");
  EXPECT_EQ(Image(run, s + 46 + 23, 23 * 4), file.substr(s + 46 + 23, 23 * 4));
  EXPECT_EQ(Image(run, s + 193, 8), file.substr(s + 193, 8));  // BaudOutput[5]
  // 999 is the rest of the search data, 1200 - 201: the protocol and activity tables.
  EXPECT_EQ(Image(run, s + 201, 999), file.substr(s + 201, 999));
}

TEST_F(SetupDialogsTest, ProtocolAndActivityTables) {
  EditorRun run(dir);
  const size_t s = kSearchDataOffset;
  run.events.Key(key::F(8));
  // The seven searches come before the outputs in Tab order.
  for (int i = 0; i < 7; ++i) run.events.Key(key::kTab);
  run.events.Type("Zmodem!!").Key(key::kEnter);  // ProtocolOutput[1], 7 characters
  // Enter has closed the protocol dialog by now, so both dialogs are edited in a single Run.
  run.events.Key(key::F(7));
  for (int i = 0; i < 16; ++i) run.events.Key(key::kTab);
  run.events.Type("Last search").Key(key::kTab).Type("First output").Key(key::kEnter);
  run.app->Run();
  EXPECT_EQ(TextAt(run, s + 362, 7), "Zmodem!");
  EXPECT_EQ(TextAt(run, s + 418 + 23 * 16, 22), "Last search");
  EXPECT_EQ(TextAt(run, s + 809, 22), "First output");
  EXPECT_EQ(Image(run, s + 201, 161), file.substr(s + 201, 161));
  // The first output takes 23 of the 391 bytes; the other sixteen entries must be as loaded.
  EXPECT_EQ(Image(run, s + 809 + 23, 391 - 23), file.substr(s + 809 + 23, 391 - 23));
}

// Each case gives the days text left after Enter. Text that is no number from 0 to 255 becomes
// "0", while a valid one stays as typed, leading blank included: " 12" is not trimmed, and 256 is
// the first value refused.
TEST_F(SetupDialogsTest, FlagsAndDaysToTrim) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  for (const Case& c : {Case{"300", "0"}, Case{"-5", "0"}, Case{"abc", "0"}, Case{"", "0"},
                        Case{"7", "7"}, Case{" 12", " 12"}, Case{"255", "255"}, Case{"256", "0"}}) {
    SCOPED_TRACE(c.typed);
    EditorRun run(dir);
    // The boxes are a single Tab stop, so one Tab leads from them to the days field.
    run.events.Add(Event::Command(cmFlags)).Key(key::kTab);
    if (*c.typed) {
      run.events.Type(c.typed);
    } else {
      // Typing nothing would leave the loaded 7 in place, so the empty case has to delete it.
      run.events.Key(key::kBackspace);
    }
    run.events.Key(key::kEnter);
    run.app->Run();
    EXPECT_EQ(run.state.DaysText, c.kept);
  }
  EditorRun run(dir);
  EXPECT_EQ(run.state.DaysText, "  7");
  // A loaded 7 shows as two blanks and 7; the first box is FileLister, bit 0.
  const uint16_t before = run.state.FlagMask;
  run.events.Add(Event::Command(cmFlags)).Check([&] {
    EXPECT_EQ(run.Row(16).substr(43, 4), "  7 ");
    // The flag word is random, so the expected mark is taken from its bit 0.
    EXPECT_NE(run.Row(5).find(std::string(" [") + ((before & 1) ? "X" : " ") + "] File Lister"),
              std::string::npos);
    EXPECT_NE(run.Row(10).find("  Combined Activity Log Bull"), std::string::npos);
  });
  // Space toggles the first box, two Downs lead to the third, and Space toggles that: bits 0 and
  // 2, hence the XOR with 0b101.
  run.events.Key(' ').Key(key::kDown).Key(key::kDown).Key(' ').Key(key::kEnter);
  run.app->Run();
  EXPECT_EQ(run.state.FlagMask, before ^ 0b101);
  EXPECT_EQ(run.state.DaysText, "  7");
  // Cancelled: nothing changes, even what was typed.
  run.events.Add(Event::Command(cmFlags)).Key(' ').Key(key::kTab).Type("99").Key(key::kEsc);
  run.app->Run();
  EXPECT_EQ(run.state.FlagMask, before ^ 0b101);
  EXPECT_EQ(run.state.DaysText, "  7");
}

TEST_F(SetupDialogsTest, AcceptingSetsModifiedAndCancellingDoesNot) {
  const int commands[] = {cmPaths,        cmBaudData, cmProtocolData, cmSearchData, cmFlags,
                          cmExcludeNames, cmNodes,    cmFileAreas1,   cmFileAreas12};
  for (int command : commands) {
    SCOPED_TRACE(command);
    EditorRun run(dir);
    // Esc goes first, while Modified is still false from loading; the Enter below sets it for this
    // editor.
    run.events.Add(Event::Command(command)).Key(key::kEsc);
    run.app->Run();
    EXPECT_FALSE(run.state.Modified);
    run.events.Add(Event::Command(command)).Key(key::kEnter);
    run.app->Run();
    EXPECT_TRUE(run.state.Modified);
    EXPECT_EQ(Image(run, 0, 3697), file.substr(0, 3697));  // nothing changed but the flag
  }
}

// Accepting the dialog keeps the name as typed. The save converts it in the image too, so the
// reopened dialog shows capitals.
TEST_F(SetupDialogsTest, ExcludeNamesAreUpperCasedOnlyBySaving) {
  EditorRun run(dir);
  run.events.Add(Event::Command(cmExcludeNames)).Type("john doe").Key(key::kEnter);
  run.app->Run();
  EXPECT_EQ(TextAt(run, off::kExcludeNames, 25), "john doe");
  // The answers must be queued before SaveSequence is called, as it takes its keys from the same
  // script.
  run.events.Type("y").Key(key::kEnter);
  run.app->SaveSequence();
  EXPECT_EQ(TextAt(run, off::kExcludeNames, 25), "JOHN DOE");
  run.events.Add(Event::Command(cmExcludeNames)).Check([&] {
    EXPECT_NE(run.Row(5).find("JOHN DOE"), std::string::npos);
  });
  run.events.Key(key::kEsc);
  run.app->Run();
}

TEST_F(SetupDialogsTest, SelectionDialogsEditTheirMasks) {
  EditorRun run(dir);
  // Element 1 is the second group, counted from 0. It is cleared because the loaded bits are
  // random and the row check expects blank boxes.
  run.state.AreaMask[1] = 0;
  // Group 2: box 1 is area 17, bit 0 of AreaMask[2].
  run.events.Add(Event::Command(cmFileAreas1 + 1)).Check([&] {
    EXPECT_NE(run.Row(3).find(" File Area Selection "), std::string::npos);
    EXPECT_NE(run.Row(5).find("[ ] Area 17  [ ] Area 25"), std::string::npos);
  });
  run.events.Key(' ').Key(key::kEnter);
  // Group 7 shows areas 97 to 112: from 100 on without a blank.
  run.events.Add(Event::Command(cmFileAreas1 + 6)).Check([&] {
    // Area 97 is on row 5, so area 100 is on row 8; area 112 closes the second column on row 12.
    EXPECT_NE(run.Row(8).find("] Area100  ["), std::string::npos);
    EXPECT_NE(run.Row(12).find("] Area112"), std::string::npos);
  });
  run.events.Key(key::kEsc);
  const uint16_t nodes = run.state.NodeMask;
  // Toggles two node boxes and then drops both changes with Esc.
  run.events.Key(key::F(6)).Key(' ').Key(key::kRight).Key(' ').Key(key::kEsc);
  run.app->Run();
  EXPECT_EQ(run.state.AreaMask[1], 1);
  EXPECT_EQ(run.state.NodeMask, nodes);  // cancelled

  run.events.Type("y").Key(key::kEnter);
  run.app->SaveSequence();
  const std::string saved = dir.Read("main.cfg");
  // The file holds one byte per area instead of bits: bit 0 of the second mask becomes byte 16.
  EXPECT_EQ(saved[off::kAreasToProcess + 16], 1);
  EXPECT_EQ(saved.substr(off::kAreasToProcess + 17, 15), std::string(15, '\0'));
}

// Init Node changes the file on disk directly, so these tests compare main.cfg before and after,
// and Modified must stay false. Node records of 220 bytes follow the head of 3697, which puts node
// n at 3697 + (n - 1) * 220.
class InitNodeTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file;
  void Write(size_t size) {
    file = ConfigBytes(1034, size);
    // Fills the records with values 1 to 200, never 0, so that a zeroed record cannot be mistaken
    // for an untouched one.
    for (size_t i = 3697; i < size; ++i) file[i] = char(1 + i % 200);
    dir.Write("main.cfg", file);
  }
  // Init Node with text typed over the "1", then the answer to the question.
  void InitNode(const std::vector<int>& keys) {
    EditorRun run(dir);
    run.events.Add(Event::Command(cmInitNode)).Check([&] {
      // The prompt must start at column 22 + 2 = 24 and offer node 1.
      EXPECT_EQ(run.Row(10).substr(22, 30).find("Node # to Reset   1"), 2u);
    });
    for (int k : keys) run.events.Key(k);
    run.app->Run();
    EXPECT_FALSE(run.state.Modified);
  }
};

TEST_F(InitNodeTest, OverwritesTheRecordInPlace) {
  // 7217 bytes are the head and 16 records, so node 5 exists at 3697 + 4 * 220 = 4577 and ends at
  // 4797.
  Write(7217);
  InitNode({'5', key::kEnter, 'y'});
  const std::string after = dir.Read("main.cfg");
  ASSERT_EQ(after.size(), 7217u);
  EXPECT_EQ(after.substr(4577, 220), std::string(220, '\0'));
  EXPECT_EQ(after.substr(0, 4577), file.substr(0, 4577));
  EXPECT_EQ(after.substr(4797), file.substr(4797));
}

// With no records in the file, asking for node 3 also creates nodes 1 and 2: 3 * 220 = 660 zeros,
// up to 4357. Alt-Y confirms just as y does.
TEST_F(InitNodeTest, AppendsMissingRecordsAsZeros) {
  Write(3697);
  InitNode({'3', key::kEnter, key::Alt('Y')});
  const std::string after = dir.Read("main.cfg");
  ASSERT_EQ(after.size(), 4357u);
  EXPECT_EQ(after.substr(3697), std::string(660, '\0'));
  EXPECT_EQ(after.substr(0, 3697), file.substr(0, 3697));
}

TEST_F(InitNodeTest, LeadingBlankIsAllowed) {
  Write(7217);
  // The blank is ignored and node 3 is meant, at 3697 + 2 * 220 = 4137.
  InitNode({' ', '3', key::kEnter, 'y'});
  const std::string after = dir.Read("main.cfg");
  EXPECT_EQ(after.substr(4137, 220), std::string(220, '\0'));
  EXPECT_EQ(after.substr(0, 4137), file.substr(0, 4137));
  EXPECT_EQ(after.substr(4357), file.substr(4357));
}

TEST_F(InitNodeTest, NothingIsWrittenOtherwise) {
  Write(3697 + 220);
  struct Case {
    const char* name;
    std::vector<int> keys;
  };
  // The refused numbers are still followed by y, so a question that did appear would be confirmed
  // and the file would change. In "Enter twice" the second Enter takes the question's default,
  // which must not write. 17 lies just above the highest node and 0 just below the lowest.
  for (const Case& c :
       {Case{"Enter twice", {key::kEnter, key::kEnter}}, Case{"3a", {'3', 'a', key::kEnter, 'y'}},
        Case{"17", {'1', '7', key::kEnter, 'y'}}, Case{"0", {'0', key::kEnter, 'y'}},
        Case{"empty", {key::kBackspace, key::kEnter, 'y'}}, Case{"Esc", {key::kEsc}},
        Case{"no", {key::kEnter, 'n'}}}) {
    SCOPED_TRACE(c.name);
    InitNode(c.keys);
    EXPECT_EQ(dir.Read("main.cfg"), file);
  }
}

}  // namespace
}  // namespace vornix
