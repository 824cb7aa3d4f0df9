/*
 * Writes the bulletin as a heading, the table's rows and a closing line of counts. Rows are made
 * in rounds: a batch of entries is gathered, pool tasks format pieces of it into separate strings,
 * and the strings go to the sink in piece order. The output therefore follows the list's order
 * whichever task ends first, and the row text held at once is bounded by the round.
 */
#include "generator/activity/who_called_bulletin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/program_title.h"
#include "common/text.h"
#include "generator/activity/who_called_rows.h"
#include "platform/work_pool.h"

namespace vornix::activity {

namespace {

constexpr std::string_view kTitle = "                              @0F@ Who Called Yesterday";
constexpr std::string_view kSummaryStart = " @1F@│@1A@"_cp437;

// Calls formatted by one task (about 400 KB of rows), and tasks per thread
// in a round: a round holds at most threads x kPiecesPerThread x kPieceCalls
// calls' rows.
constexpr size_t kPieceCalls = 4096;
constexpr size_t kPiecesPerThread = 2;

}  // namespace

void WriteWhoCalled(const CallerList& callers, LineSink& sink, unsigned threads) {
  sink.Line("@CLS@");
  sink.Line(kTitle);
  sink.Line(kWhoCalledTop);
  sink.Line(kWhoCalledHeading);
  sink.Line(kWhoCalledRule);

  // Threads only for a list long enough to give each of them work.
  const size_t pieces = (callers.size() + kPieceCalls - 1) / kPieceCalls;
  // At least one thread, even for an empty list, and no more than there are pieces: 5000 calls
  // make 2 pieces, so 8 threads asked for become 2.
  WorkPool pool(unsigned(std::min<size_t>(std::max(threads, 1u), std::max<size_t>(pieces, 1))));
  const size_t roundCalls = pool.size() * kPiecesPerThread * kPieceCalls;
  std::vector<const CallerEntry*> round;
  round.reserve(std::min(roundCalls, callers.size()));
  std::vector<std::string> texts(pool.size() * kPiecesPerThread);

  int calls = 0;
  int newUsers = 0;
  auto next = callers.begin();
  while (next != callers.end()) {
    round.clear();
    for (; next != callers.end() && round.size() < roundCalls; ++next) {
      round.push_back(&next->second);
      if (next->second.NewUserMark == '*') ++newUsers;
    }
    // Row numbers start at 1 and run on across rounds, since calls grows only after a round is
    // written.
    const size_t first = size_t(calls) + 1;
    const size_t count = (round.size() + kPieceCalls - 1) / kPieceCalls;
    // Tasks share round read-only and each writes just its own string. With 5000 calls, piece 1
    // starts at 4096 and takes the remaining 904, numbered from 4097.
    pool.Run(count, [&](size_t piece) {
      const size_t from = piece * kPieceCalls;
      const size_t size = std::min(kPieceCalls, round.size() - from);
      texts[piece].clear();
      AppendWhoCalledRows(std::span(round).subspan(from, size), first + from, texts[piece]);
    });
    for (size_t piece = 0; piece < count; ++piece) sink.Lines(texts[piece]);
    calls += int(round.size());
  }

  sink.Line(kWhoCalledRule);
  sink.Line(std::string(kSummaryStart) + "           There were " + PadLeft(newUsers, 3, ' ') +
            " new users yesterday from " + PadLeft(calls, 3, ' ') + " calls.            " +
            std::string(kWhoCalledRowEnd));
  sink.Line(kWhoCalledBottom);
  sink.Line(std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::activity
