// The search tables of the sample configuration and the texts the sample
// activity logs use, in one place so that the two always agree.
#pragma once

#include <array>
#include <string_view>

namespace vornix::sample {

struct BaudEntry {
  std::string_view search;  // BaudSearch: not read by the generator
  std::string_view output;  // BaudOutput: looked for in the header lines
  int weight;               // share of the calls
};
inline constexpr std::array<BaudEntry, 5> kBauds = {{
    {"CONNECT 2400", "2400", 10},
    {"CONNECT 9600", "9600", 15},
    {"CONNECT 14400", "14400", 35},
    {"CONNECT 28800", "28800", 32},
    {"CONNECT 33600", "33600", 8},
}};

struct ProtocolEntry {
  std::string_view search;  // ProtocolSearch: looked for in the content lines
  std::string_view output;  // ProtocolOutput: the bulletin label (7 characters at most)
  int weight;
};
inline constexpr std::array<ProtocolEntry, 7> kProtocols = {{
    {"Zmodem", "Zmodem", 50},
    {"Ymodem", "Ymodem", 15},
    {"Xmodem", "Xmodem", 10},
    {"Kermit", "Kermit", 5},
    {"HS/Link", "HS/Link", 10},
    {"Puma", "Puma", 5},
    {"SEAlink", "SEAlink", 5},
}};

// Activity entries in table order; the log writer makes one kind of content
// line per entry, each containing its search text once.
enum class Activity {
  kReadMessages,
  kPosted,
  kDoor,
  kPagedSysop,
  kBulletin,
  kSearchedFiles,
  kUploaded,
  kDownloaded,
  kChat,
  kQuestionnaire,
  kChangedSettings,
  kSentMail,
  kReadMail,
  kViewedFile,
  kJoinedConference,
  kTimeLimit,
  kDroppedCarrier,
};
struct ActivityEntry {
  std::string_view search;
  std::string_view output;
  int weight;
};
inline constexpr std::array<ActivityEntry, 17> kActivities = {{
    {"Read Messages", "Messages Read", 30},
    {"Posted", "Messages Posted", 12},
    {"Door", "Doors Opened", 12},
    {"Paged Sysop", "Sysop Pages", 2},
    {"Bulletin", "Bulletins Read", 8},
    {"Searched Files", "File Searches", 8},
    {"Uploaded", "Uploads", 3},
    {"Downloaded", "Downloads", 14},
    {"Chat", "Chats With The Sysop", 1},
    {"Questionnaire", "Questionnaires", 1},
    {"Changed Settings", "Setting Changes", 2},
    {"Sent E-Mail", "E-Mail Sent", 4},
    {"Read E-Mail", "E-Mail Read", 6},
    {"Viewed File", "Files Viewed", 4},
    {"Joined Conference", "Conference Joins", 5},
    {"Time Limit", "Time Limits Reached", 1},
    {"Dropped Carrier", "Dropped Carriers", 2},
}};

inline constexpr std::string_view kNewUserText = "New user added";
inline constexpr std::string_view kLocalPlace = "Local";

}  // namespace vornix::sample
