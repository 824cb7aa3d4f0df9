// Which users the scan counts, at the edges of the rules: the lower-case
// letters a to z and their neighbours, and names that almost match an
// exclusion entry.
#include "generator/users/user_record.h"

#include <gtest/gtest.h>

namespace vornix::users {
namespace {

UserRecord Named(std::string_view name) {
  UserRecord user;
  user.Name.Set(name);
  return user;
}

constexpr size_t kWhole = 870;

TEST(CountedUserTest, OnlyTheLettersAToZAreLowerCase) {
  const ExclusionList none({});
  struct Case {
    std::string name;
    bool counted;
  };
  // '`' and '{' are the bytes just below 'a' and just above 'z'; '@' and '['
  // the ones around the capitals.
  const Case cases[] = {
      {"`BACKTICK", true}, {"aLICE", false},  {"mIKE", false},  {"zED", false},
      {"{BRACE", true},    {"@HOME", true},   {"ALICE", true},  {"ZED", true},
      {"[X]", true},       {"\x82LAN", true}, {"\xE1TA", true}, {"1ST", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsCountedUser(Named(c.name), kWhole, none), c.counted);
  }
  EXPECT_FALSE(IsCountedUser(Named(""), kWhole, none));
  EXPECT_FALSE(IsCountedUser(Named("ALICE"), kWhole - 1, none));  // a short last record
}

TEST(CountedUserTest, AnExclusionMatchesTheWholeNameByteForByte) {
  const ExclusionList excluded({"SYSOP", "Guest", "co-sysop"});
  struct Case {
    std::string name;
    bool counted;
  };
  const Case cases[] = {
      {"SYSOP", false}, {"Guest", false}, {"sysop", false},  // lower case: passed over anyway
      {"Sysop", true},  {"SYSOPS", true}, {"SYSO", true},   {"SYSOP ", true},
      {" SYSOP", true}, {"GUEST", true},  {"Guest!", true}, {"CO-SYSOP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsCountedUser(Named(c.name), kWhole, excluded), c.counted);
  }
  EXPECT_TRUE(excluded.Excludes("co-sysop"));
  EXPECT_FALSE(excluded.Excludes("CO-SYSOP"));
  EXPECT_FALSE(excluded.Excludes("Co-sysop"));
}

TEST(CountedUserTest, AnEntryLongerThanANameIsCutToTwentyFiveCharacters) {
  const std::string name(25, 'N');
  const ExclusionList excluded({name + "MORE"});
  EXPECT_TRUE(excluded.Excludes(name));
  EXPECT_FALSE(IsCountedUser(Named(name), kWhole, excluded));
}

}  // namespace
}  // namespace vornix::users
