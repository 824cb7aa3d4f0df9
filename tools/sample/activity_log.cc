/*
 * Writes one node's activity log as CR LF text from a plan of seed, window and counts. Run picks
 * the minutes at which calls happen, Call turns a minute into a separator, a header and content
 * lines, and Line collects these in a buffer that goes to the sink in blocks. Call, Content,
 * Transfer and PickRegular draw from one shared generator, so the order of draws is part of the
 * output: an added or moved draw changes the rest of the log for a given seed.
 */
#include "tools/sample/activity_log.h"

#include "common/stamp.h"
#include "tools/sample/sample_names.h"
#include "tools/sample/sample_random.h"
#include "tools/sample/sample_tables.h"

namespace vornix::sample {

namespace {

// Keeps the last two decimal digits and pads with a zero: 7 gives "07", 123 gives "23". The value
// must not be negative, or the characters may fall below '0'.
void AppendTwoDigits(std::string& out, int value) {
  out += char('0' + (value / 10) % 10);
  out += char('0' + value % 10);
}

// Maps a roll to an index in proportion to the weights, which must add up to more than 0. With
// weights 5, 3, 2 a roll of 17 becomes 7; taking off 5 leaves 2, taking off 3 leaves -1, so index
// 1 is returned. An entry of weight 0 is not picked.
template <typename Table>
size_t PickWeighted(const Table& table, uint64_t roll) {
  int total = 0;
  for (const auto& entry : table) total += entry.weight;
  int at = int(roll % uint64_t(total));
  for (size_t i = 0; i < table.size(); ++i) {
    at -= table[i].weight;
    if (at < 0) return i;
  }
  return table.size() - 1;
}

constexpr std::string_view kSearchWords[] = {"doom", "pkzip", "tetris", "modem",
                                             "ansi", "fonts", "qmail",  "trek"};
// Call indexes this with "% 4", so a change in the number of levels needs a change there too.
constexpr std::string_view kLevels[] = {"20", "30", "50", "100"};

// One node's log, call by call, into a line buffer handed to the sink in blocks.
class LogWriter {
 public:
  LogWriter(Sink& sink, const NodeLogPlan& plan)
      : sink_(sink), plan_(plan), rng_(plan.seed, 2000 + uint64_t(plan.node)) {
    // Line flushes once the size reaches kBlock, so the buffer overshoots by less than one line;
    // the extra 4096 bytes take that up without a reallocation.
    buffer_.reserve(kBlock + 4096);
  }

  void Run() {
    Line("Activity log of node " + std::to_string(plan_.node) + ", sample BBS");
    Line("");
    // Selection sampling: walks the window once and picks exactly plan_.calls
    // distinct minutes, in ascending order.
    Random minuteRng(plan_.seed, 1000 + uint64_t(plan_.node));
    // The window includes lastMinute but not its lower end: with lastMinute 5000 and 1440 minutes
    // it runs from 3561 to 5000.
    int64_t first = plan_.lastMinute - plan_.minutes + 1;
    int64_t left = plan_.calls;
    for (int64_t t = 0; t < plan_.minutes && left > 0; ++t) {
      // A minute is taken with probability left / minutes remaining. For 2 calls in 3 minutes the
      // first is taken 2 times in 3; if it is skipped, 2 calls are left for 2 minutes and both are
      // taken. This is why calls must not exceed minutes.
      if (int64_t(minuteRng.Below(uint64_t(plan_.minutes - t))) < left) {
        Call(first + t);
        --left;
      }
    }
    // Writes out the tail that did not fill a whole block.
    if (!buffer_.empty()) sink_.Write(buffer_);
  }

 private:
  static constexpr size_t kBlock = 1 << 20;

  void Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    // The check comes after the line end is appended, so a block handed to the sink ends on a
    // complete line.
    if (buffer_.size() >= kBlock) {
      sink_.Write(buffer_);
      buffer_.clear();
    }
  }

  // Calls arrive in ascending minutes, so remembering the last day is enough to convert the date
  // once per day. day_ starts at -1 so that serial day 0 is converted as well.
  void SetDay(int64_t serial) {
    if (serial == day_) return;
    day_ = serial;
    DateOfSerialDay(serial, year_, month_, dayOfMonth_);
  }

  uint64_t Pool() const { return plan_.users > 0 ? plan_.users : 50; }

  // Half of the picks come from the first tenth of the pool, which makes low-numbered users the
  // frequent callers. With 500 users that half falls on 0 to 50, the other half on 0 to 499.
  uint64_t PickRegular() {
    uint64_t pool = Pool();
    uint64_t index = rng_.Chance(1, 2) ? rng_.Below(pool / 10 + 1) : rng_.Below(pool);
    if (index >= pool) index = pool - 1;
    if (index == kDeletedUser) index = 2;  // nobody calls as a deleted user
    return index;
  }

  // The number drawn counts from 0 while FileRecordAt names record n with n - 1, so a draw of 2 is
  // the file of record 3. Tagged records can therefore turn up in transfers too. Without files in
  // the plan, 100 numbers are used.
  std::string FileName() {
    return SampleFileName(plan_.seed, rng_.Below(plan_.files > 0 ? plan_.files : 100));
  }

  void Transfer(std::string_view verb, const BaudEntry& baud) {
    const ProtocolEntry& protocol = kProtocols[PickWeighted(kProtocols, rng_.Next())];
    // The baud text has to begin with digits, since std::stoi throws otherwise. Ten bits per
    // character give the line's capacity, of which 70 to 105 percent is reported: 14400 at 85
    // percent is 1440 * 85 / 100 = 1224.
    int bps = std::stoi(std::string(baud.output));
    int cps = bps / 10 * int(rng_.Range(70, 105)) / 100;
    // Now and then a garbled report far above what the line can carry.
    if (bps <= 9600 && rng_.Chance(1, 150)) cps = 3 * bps + int(rng_.Below(400));
    std::string line = "   ";
    line += verb;
    line += ' ';
    line += FileName();
    line += " via ";
    line += protocol.search;
    line += " (CPS = ";
    line += std::to_string(cps);
    line += ')';
    Line(line);
  }

  // Writes one content line. Branches differ in how many draws they take, so changing one affects
  // what follows it in the log.
  void Content(Activity activity, const BaudEntry& baud) {
    const auto& conferences = ConferenceNames();
    auto conference = [&] { return std::string(conferences[rng_.Below(conferences.size())]); };
    switch (activity) {
      case Activity::kReadMessages:
        return Line("   Read Messages in " + conference());
      case Activity::kPosted:
        return Line("   Posted a message in " + conference());
      case Activity::kDoor: {
        const auto& doors = DoorNames();
        return Line("   Opened Door: " + std::string(doors[rng_.Below(doors.size())]));
      }
      case Activity::kPagedSysop:
        return Line("   Paged Sysop");
      case Activity::kBulletin:
        return Line("   Read Bulletin " + std::to_string(rng_.Range(1, 9)));
      case Activity::kSearchedFiles:
        return Line("   Searched Files for \"" +
                    std::string(kSearchWords[rng_.Below(std::size(kSearchWords))]) + "\"");
      case Activity::kUploaded:
        return Transfer("Uploaded", baud);
      case Activity::kDownloaded:
        return Transfer("Downloaded", baud);
      case Activity::kChat:
        return Line("   Chat with the sysop");
      case Activity::kQuestionnaire:
        return Line("   Answered the Questionnaire");
      case Activity::kChangedSettings:
        return Line("   Changed Settings");
      case Activity::kSentMail:
        // The recipient comes from the same skewed choice as the callers, and may be the caller.
        return Line("   Sent E-Mail to " + UserName(plan_.seed, PickRegular()));
      case Activity::kReadMail:
        return Line("   Read E-Mail");
      case Activity::kViewedFile:
        return Line("   Viewed File " + FileName());
      case Activity::kJoinedConference:
        return Line("   Joined Conference " + conference());
      case Activity::kTimeLimit:
        return Line("   Time Limit reached");
      case Activity::kDroppedCarrier:
        return Line("   Dropped Carrier");
    }
  }

  void Call(int64_t minute) {
    // The minute count splits into day, hour and minute: a remainder of 615 within the day is
    // 10:15. The date must be set before the header copies it.
    SetDay(minute / 1440);
    CallHeader header;
    header.hour = int(minute % 1440 / 60);
    header.minute = int(minute % 60);
    header.month = month_;
    header.day = dayOfMonth_;
    header.year = year_;

    Line(kSeparatorLine);
    // The baud text stays empty here, which makes FormatCallHeader write the local form.
    if (rng_.Chance(3, 100)) {  // the sysop at the console
      header.name = UserName(plan_.seed, kSysopUser);
      header.level = "255";
      Line(FormatCallHeader(header));
      Line("   Sysop logged on locally");
      Line("   Read Messages in Sysops");
      Line("   Logged off");
      return;
    }

    const bool newUser = rng_.Chance(4, 100);
    uint64_t index;
    // New callers get indexes past the pool, in a block of ten million per node, so the nodes do
    // not share them. With 500 users, node 2 starts at 20000500.
    if (newUser) {
      // Someone the user database does not hold yet.
      index = Pool() + uint64_t(plan_.node) * 10000000 + newUsers_++;
      header.level = "10";
    } else {
      index = PickRegular();
      // The level comes from the seed and index instead of a draw, so a caller keeps it from call
      // to call and on other nodes.
      header.level = index == kSysopUser   ? "255"
                     : index == kGuestUser ? "5"
                                           : std::string(kLevels[Mix(plan_.seed, index) % 4]);
    }
    header.name = UserName(plan_.seed, index);
    header.place = UserCity(plan_.seed, index);
    // Each caller mostly dials in with the same modem.
    uint64_t modem = rng_.Chance(9, 10) ? Mix(plan_.seed, index * 4 + 5) : rng_.Next();
    // A fixed roll leads to the same entry each time; the fresh roll of one call in ten may still
    // land on it.
    const BaudEntry& baud = kBauds[PickWeighted(kBauds, modem)];
    header.baud = std::string(baud.output);
    Line(FormatCallHeader(header));

    if (newUser) {
      Line("   " + std::string(kNewUserText));
      Content(Activity::kQuestionnaire, baud);
    }
    int actions = int(rng_.Range(1, 6));
    for (int i = 0; i < actions; ++i) {
      auto activity = Activity(PickWeighted(kActivities, rng_.Next()));
      Content(activity, baud);
      // These two activities end the call without a "Logged off" line, so that line cannot be
      // relied on to mark the end of a call.
      if (activity == Activity::kTimeLimit || activity == Activity::kDroppedCarrier) return;
    }
    Line("   Logged off");
  }

  Sink& sink_;
  // Held by reference, so the plan must outlive the writer.
  const NodeLogPlan& plan_;
  Random rng_;
  std::string buffer_;
  uint64_t newUsers_ = 0;
  int64_t day_ = -1;
  int year_ = 0, month_ = 0, dayOfMonth_ = 0;
};

}  // namespace

std::string FormatCallHeader(const CallHeader& h) {
  std::string line;
  line.reserve(96);
  AppendTwoDigits(line, h.hour);
  line += ':';
  AppendTwoDigits(line, h.minute);
  line += ' ';
  line += h.name;
  line += " [";
  line += h.level;
  line += "] - ";
  // The baud text alone decides between the two forms; a place given with an empty baud is
  // dropped.
  if (h.baud.empty()) {
    line += kLocalPlace;
  } else {
    line += h.place;
    line += " at ";
    line += h.baud;
    line += " baud";
  }
  line += " on ";
  AppendTwoDigits(line, h.month);
  line += '/';
  AppendTwoDigits(line, h.day);
  line += '/';
  // Two digits for year, month and day keep the date at eight characters, which readers take from
  // the end of the line: 2005 gives "05".
  AppendTwoDigits(line, h.year % 100);
  return line;
}

void WriteNodeLog(Sink& sink, const NodeLogPlan& plan) {
  LogWriter(sink, plan).Run();
}

}  // namespace vornix::sample
