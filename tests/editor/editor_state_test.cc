// The working values from a loaded head and the head prepared for saving.
#include "editor/editor_state.h"

#include <gtest/gtest.h>

#include "config_fixture.h"

namespace vornix {
namespace {

using testing::HeadBytes;
using testing::SetText;
using testing::TextAt;
namespace at = testing::at;

TEST(EditorStateTest, DirectoriesGetASeparatorUnlessTheyEndInOne) {
  struct Case {
    std::string typed;
    std::string saved;
  };
  for (const Case& c : {
           Case{"C:\\BBS", "C:\\BBS\\"}, Case{"C:\\BBS\\", "C:\\BBS\\"},
           Case{"/srv/bbs/", "/srv/bbs/"},  // a slash is a separator too
           Case{"/srv/bbs", "/srv/bbs\\"}, Case{"", "\\"}, Case{"/", "/"},
           Case{std::string(67, 'd'), std::string(67, 'd')},  // no room: cut to 67
       }) {
    SCOPED_TRACE(c.typed);
    std::string file(3697, '\0');
    SetText(file, at::kNodeBulletinDir, 67, c.typed);
    SetText(file, at::kBbsDir, 67, c.typed);
    EditorState state;
    state.head = {ConfigRecord::Decode(testing::Bytes(file)),
                  SearchData::Decode(testing::Bytes(file.substr(2497)))};
    DeriveWorkingValues(state);
    PrepareHeadForSave(state);
    const std::string head = HeadBytes(state.head);
    EXPECT_EQ(TextAt(head, at::kNodeBulletinDir, 67), c.saved);
    EXPECT_EQ(TextAt(head, at::kBbsDir, 67), c.saved);
  }
}

}  // namespace
}  // namespace vornix
