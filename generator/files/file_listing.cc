#include "generator/files/file_listing.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/work_pool.h"

namespace vornix::files {

namespace {

// Lines of the kept files where[from, to) appended through writer, a few
// files ahead of use fetched so that memory comes while lines are formatted.
void AddKeptFiles(ListingBulletin& writer, const std::vector<const uint8_t*>& where, size_t from,
                  size_t to) {
  constexpr size_t kAhead = 16;
  for (size_t i = from; i < to; ++i) {
    if (i + kAhead < to) {
      __builtin_prefetch(where[i + kAhead]);
      __builtin_prefetch(where[i + kAhead] + 64);
    }
    writer.AddFile(ListedFiles::Decode(where[i]));
  }
}

// The kept files' lines formatted on the pool's threads in pieces of whole
// areas (at least pieceFiles files each), and written in listing order:
// each round formats a piece per task while one task writes the round
// before. The area names are looked up here, in listing order, before a
// round that needs them. Steps writing once per round.
void FormatKeptFilesOnThreads(ListingBulletin& writer, LineSink& sink,
                              const std::vector<ListingEntry>& listing,
                              const std::vector<const uint8_t*>& where,
                              const ListingBulletin::AreaNameLookup& areaName, ProgressBar& writing,
                              unsigned threads, size_t pieceFiles) {
  // Where each piece begins: a piece ends at an area's end.
  std::vector<size_t> starts;
  for (size_t i = 0; i < where.size();) {
    starts.push_back(i);
    size_t end = std::min(where.size(), i + std::max<size_t>(pieceFiles, 1));
    while (end < where.size() && AreaOf(listing[end]) == AreaOf(listing[end - 1])) ++end;
    i = end;
  }
  const size_t pieces = starts.size();
  starts.push_back(where.size());
  WorkPool pool(unsigned(std::min<size_t>(threads, pieces)));
  const size_t roundPieces = size_t(pool.size()) * 2;

  std::map<int, std::string> names;
  auto lookUp = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const int area = AreaOf(listing[i]);
      if (names.find(area) == names.end()) names.emplace(area, areaName(area));
      // Areas come in order: only a piece's first file and each change matter.
      while (i + 1 < to && AreaOf(listing[i + 1]) == area) ++i;
    }
  };
  struct Piece {
    StringSink text;
    std::optional<ListingBulletin> writer;
  };
  std::vector<Piece> rounds[2] = {std::vector<Piece>(roundPieces), std::vector<Piece>(roundPieces)};
  auto format = [&](size_t piece, Piece& into) {
    into.text = StringSink();
    into.writer.emplace(into.text, [&names](int area) { return names.at(area); });
    AddKeptFiles(*into.writer, where, starts[piece], starts[piece + 1]);
    into.writer->CloseArea();
  };
  std::vector<Piece>* pending = nullptr;
  size_t pendingCount = 0;
  auto write = [&] {
    for (size_t k = 0; k < pendingCount; ++k) {
      sink.Lines((*pending)[k].text.text());
      writer.Absorb(*(*pending)[k].writer);
    }
  };
  size_t written = 0;
  for (size_t first = 0, round = 0; first < pieces; first += roundPieces, ++round) {
    const size_t count = std::min(roundPieces, pieces - first);
    lookUp(starts[first], starts[first + count]);
    std::vector<Piece>& next = rounds[round % 2];
    const size_t writes = pending ? 1 : 0;
    pool.Run(count + writes, [&](size_t task) {
      if (task < writes) {
        write();
      } else {
        format(first + task - writes, next[task - writes]);
      }
    });
    if (pending) written = starts[first];
    writing.StepTo(int64_t(written), int64_t(listing.size()));
    pending = &next;
    pendingCount = count;
  }
  if (pending) write();
  writing.StepTo(int64_t(where.size()), int64_t(listing.size()));
}

}  // namespace

ListingSummary WriteFileListing(LineSink& sink, FileDatabase& database,
                                const std::vector<ListingEntry>& listing, const ListingTitle& title,
                                const ListingBulletin::AreaNameLookup& areaName,
                                ProgressBar& writing, size_t batch, const ListedFiles* kept,
                                unsigned threads, size_t pieceFiles) {
  ListingBulletin writer(sink, areaName);
  writer.Header(title.BbsName, title.SysopName, title.Today);
  int64_t written = 0;
  // The files the scan kept, when it kept them all: each one's place found
  // in one walk, then taken in listing order.
  const std::vector<const uint8_t*> where =
      kept ? kept->Locate(listing) : std::vector<const uint8_t*>();
  if (threads > 1 && where.size() > pieceFiles) {
    FormatKeptFilesOnThreads(writer, sink, listing, where, areaName, writing, threads, pieceFiles);
    written = int64_t(where.size());
  } else {
    for (size_t i = 0; i < where.size(); ++i) {
      ++written;
      writing.StepTo(written, int64_t(listing.size()));
      AddKeptFiles(writer, where, i, i + 1);
    }
  }
  // Else the records read back from the database, a batch at a time in file
  // order.
  batch = std::max<size_t>(batch, 1);
  std::vector<uint32_t> numbers;
  std::vector<FileRecord> records;
  for (size_t start = size_t(written); start < listing.size(); start += batch) {
    size_t count = std::min(batch, listing.size() - start);
    numbers.resize(count);
    records.resize(count);
    for (size_t i = 0; i < count; ++i) numbers[i] = listing[start + i].Record;
    database.ReadRecords(numbers, records);
    for (const FileRecord& record : records) {
      ++written;
      writing.StepTo(written, int64_t(listing.size()));
      writer.AddFile(record);
    }
  }
  writer.Finish(title.BbsName);
  const ListingBulletin::Totals& grand = writer.grandTotals();
  return ListingSummary{grand.Files, grand.Bytes, grand.Downloads, writer.areasListed()};
}

}  // namespace vornix::files
