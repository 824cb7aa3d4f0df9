#include "generator/activity/bulletins/who_called_bulletin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"
#include "generator/activity/bulletins/bulletin_frame.h"
#include "generator/activity/bulletins/who_called_rows.h"
#include "platform/work_pool.h"

namespace vornix::activity {

namespace {

// Calls formatted by one task (about 400 KB of rows), and tasks per thread
// in a round: a round holds at most threads x kPiecesPerThread x kPieceCalls
// calls' rows.
constexpr size_t kPieceCalls = 4096;
constexpr size_t kPiecesPerThread = 2;

}  // namespace

void WriteWhoCalled(const CallerList& callers, LineSink& sink, unsigned threads) {
  OpenFrame(sink, "Who Called Yesterday");
  sink.Line(kWhoCalledHeading);
  sink.Line(kFrameRule);

  // Threads only for a list long enough to give each of them work.
  const size_t calls = callers.size();
  const size_t pieces = (calls + kPieceCalls - 1) / kPieceCalls;
  WorkPool pool(unsigned(std::min<size_t>(std::max(threads, 1u), std::max<size_t>(pieces, 1))));
  const size_t roundPieces = pool.size() * kPiecesPerThread;
  // Two rounds' rows: while one round's are written, the next is formatted.
  std::vector<std::string> texts[2] = {std::vector<std::string>(roundPieces),
                                       std::vector<std::string>(roundPieces)};
  std::vector<size_t> newUsersOf(pieces);
  callers.OrderOn(pool);  // here, before the threads look

  auto format = [&](size_t piece, std::string& text) {
    const size_t from = piece * kPieceCalls;
    text.clear();
    newUsersOf[piece] =
        AppendWhoCalledRows(callers, from, std::min(kPieceCalls, calls - from), text);
  };
  auto write = [&](const std::vector<std::string>& round, size_t count) {
    for (size_t k = 0; k < count; ++k) sink.Lines(round[k]);
  };
  // Each round formats its pieces into one of the two texts, and writes the
  // round before it, as its task 0, meanwhile.
  const std::vector<std::string>* pending = nullptr;
  size_t pendingCount = 0;
  for (size_t first = 0, round = 0; first < pieces; first += roundPieces, ++round) {
    const size_t count = std::min(roundPieces, pieces - first);
    std::vector<std::string>& next = texts[round % 2];
    const size_t writes = pending ? 1 : 0;
    pool.Run(count + writes, [&](size_t task) {
      if (task < writes)
        write(*pending, pendingCount);
      else
        format(first + task - writes, next[task - writes]);
    });
    pending = &next;
    pendingCount = count;
  }
  if (pending) write(*pending, pendingCount);
  size_t newUsers = 0;
  for (size_t n : newUsersOf) newUsers += n;

  sink.Line(kFrameRule);
  sink.Line(std::string(kFrameSide) + "@1A@           There were " +
            PadLeft(int(newUsers), 3, ' ') + " new users yesterday from " +
            PadLeft(int(calls), 3, ' ') + " calls.            " + std::string(kFrameRowEnd));
  CloseFrame(sink);
}

}  // namespace vornix::activity
