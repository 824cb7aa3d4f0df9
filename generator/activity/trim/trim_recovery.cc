#include "generator/activity/trim/trim_recovery.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "generator/activity/trim/trim_note.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/log_lease.h"

namespace vornix::activity {

namespace {

constexpr size_t kCompareChunk = 64 * 1024;
constexpr std::string_view kKeptLine = "Kept ";
const std::string kDashLine = std::string(80, '-') + "\r\n";

std::string ReadSmallFile(const std::string& path, FileFaults* faults) {
  LiveFile file = LiveFile::OpenForReading(path, faults);
  std::string bytes(4096, '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// True when a's bytes [aFrom, aFrom + n) equal b's [bFrom, bFrom + n).
bool SameBytes(const LiveFile& a, int64_t aFrom, const LiveFile& b, int64_t bFrom, int64_t n) {
  std::vector<char> x(kCompareChunk), y(kCompareChunk);
  for (int64_t done = 0; done < n;) {
    size_t want = size_t(std::min<int64_t>(n - done, kCompareChunk));
    if (a.ReadAt(aFrom + done, x.data(), want) != want) return false;
    if (b.ReadAt(bFrom + done, y.data(), want) != want) return false;
    if (std::memcmp(x.data(), y.data(), want) != 0) return false;
    done += int64_t(want);
  }
  return true;
}

// The swap file of the earlier sequence is a trimmed form of text when it
// is a line of 80 dashes followed by the end of text.
bool IsTrimmedFormOf(const LiveFile& swap, int64_t swapSize, const std::string& textPath,
                     FileFaults* faults) {
  std::optional<FileFacts> text = FactsOf(textPath);
  if (!text || !text->regular) return false;
  const int64_t dashes = int64_t(kDashLine.size());
  const int64_t rest = swapSize - dashes;
  if (rest < 0 || text->size < rest) return false;
  std::string head(kDashLine.size(), '\0');
  if (swap.ReadAt(0, head.data(), head.size()) != head.size() || head != kDashLine) return false;
  LiveFile other = LiveFile::OpenForReading(textPath, faults);
  return SameBytes(swap, dashes, other, text->size - rest, rest);
}

// The facts of a name a trim may have left: only a regular file can be one
// (a directory or a link under such a name is someone else's, left alone).
std::optional<FileFacts> LeftoverFacts(const std::string& path) {
  std::optional<FileFacts> facts = LinkFactsOf(path);
  if (facts && !facts->regular) return std::nullopt;
  return facts;
}

class Recovery {
 public:
  Recovery(const TrimFiles& files, const TrimOptions& options) : files_(files), options_(options) {}
  RecoveryReport Run();

 private:
  void RecoverOwn();
  void RecoverEarlier();
  // Appends what reached the old log past the note's copied size to the
  // log, unless it is there already. False when another program still has
  // the old log open (the note then says what was carried).
  bool CarryFrom(const std::string& oldName, TrimNote& note);
  void Keep(const std::string& path);
  void Line(std::string text) { report_.lines.push_back(std::move(text)); }
  std::string Entry(const std::string& path) const { return BaseNameOf(path); }

  const TrimFiles& files_;
  const TrimOptions& options_;
  RecoveryReport report_;
  std::string named_;  // the log's name on the host
  std::string log_;    // the real log (symbolic links resolved), or named_
  std::string dir_;    // the real log's directory
  std::string backup_, newText_, oldLog_, note_;
};

RecoveryReport Recovery::Run() {
  named_ = HostPath(files_.log);
  std::optional<std::string> real = ResolvedPath(named_);
  // A symbolic link that leads nowhere: where its trim files would be cannot be told.
  if (LinkFactsOf(named_) && !real) return report_;
  log_ = real ? *real : named_;
  dir_ = DirectoryOf(log_);
  backup_ = EntryInDirectory(dir_, files_.backup);
  newText_ = EntryInDirectory(dir_, files_.newText);
  oldLog_ = EntryInDirectory(dir_, files_.oldLog);
  note_ = EntryInDirectory(dir_, files_.note);
  RecoverOwn();
  RecoverEarlier();
  return report_;
}

void Recovery::Keep(const std::string& path) {
  std::string kept = KeptName(path);
  ReplaceName(path, kept, options_.faults);
  Line(std::string(kKeptLine) + Entry(path) + " as " + Entry(kept));
}

bool Recovery::CarryFrom(const std::string& oldName, TrimNote& note) {
  LiveFile old = LiveFile::OpenForReading(oldName, options_.faults);
  WriteLease lease(old.descriptor());
  // While the lease holds, no one can open the old log and write to it.
  LeaseAttempt attempt = options_.useLeases ? lease.Take() : LeaseAttempt::kUnavailable;
  bool stillOpen = attempt == LeaseAttempt::kBusy;
  if (attempt == LeaseAttempt::kUnavailable) {
    FileFacts facts = old.Facts();
    stillOpen = FileOpenElsewhere(facts.id.dev, facts.id.ino) == OpenElsewhere::kYes;
  }
  LiveFile noteFile = LiveFile::OpenForUpdate(note_, options_.faults);
  if (note.carryTo > note.carryFrom) {
    // A piece was being carried when the trim stopped: it is there or not at all.
    LiveFile reader = LiveFile::OpenForReading(log_, options_.faults);
    if (AnnouncedPieceArrived(old, reader, note)) note.copied = note.carryTo;
    note.carryFrom = note.carryTo = 0;
    StoreTrimNote(noteFile, note);
  }
  if (old.Facts().size > note.copied) {
    const bool inOrder = FactsOf(log_) && FactsOf(log_)->size == note.newSize;
    LiveFile log = LiveFile::OpenForAppending(log_, options_.faults);
    CarryOldTail(old, log, noteFile, note);
    log.Close();
    Line(Entry(log_) + (inOrder ? ": calls of a stopped trim added"
                                : ": calls of a stopped trim added at its end"));
  }
  noteFile.Close();
  return !stillOpen;
}

void Recovery::RecoverOwn() {
  std::optional<FileFacts> noteFacts = LeftoverFacts(note_);
  std::optional<FileFacts> oldFacts = LeftoverFacts(oldLog_);
  std::optional<FileFacts> newFacts = LeftoverFacts(newText_);
  if (!noteFacts && !oldFacts && !newFacts) return;
  std::optional<TrimNote> note;
  if (noteFacts) note = DecodeTrimNote(ReadSmallFile(note_, options_.faults));
  std::optional<FileFacts> log = FactsOf(log_);

  if (!log) {
    // Something took the log's name away: put back the old log if its second
    // name is there, keep what else could hold calls.
    if (oldFacts && (!note || oldFacts->id == note->old)) {
      ReplaceName(oldLog_, log_, options_.faults);
      Line(Entry(log_) + " put back from " + Entry(oldLog_));
    } else if (oldFacts) {
      Keep(oldLog_);
    }
    if (newFacts) Keep(newText_);
    if (noteFacts) RemoveName(note_, options_.faults);
    SyncDirectory(dir_, options_.faults);
    return;
  }

  if (note && log->id != note->old) {
    // The swap happened: the log holds the trimmed text.
    std::string oldName;
    if (oldFacts && oldFacts->id == note->old) {
      oldName = oldLog_;
    } else if (std::optional<FileFacts> backup = LinkFactsOf(backup_);
               backup && backup->id == note->old) {
      oldName = backup_;
    }
    if (!oldName.empty() && !CarryFrom(oldName, *note)) {
      // A program still writes the old log: the trim ends in a later run.
      Line("Old " + Entry(log_) + " still open: trim ends next run");
      return;
    }
    if (oldName == oldLog_) {
      if (note->backup) {
        ReplaceName(oldLog_, backup_, options_.faults);
      } else {
        RemoveName(oldLog_, options_.faults);
      }
    } else if (oldFacts) {
      Keep(oldLog_);  // not the file the note names
    }
    if (!note->backup) {
      std::optional<FileFacts> backup = LeftoverFacts(backup_);
      if (backup && backup->id != log->id) RemoveName(backup_, options_.faults);
    }
    if (newFacts) Keep(newText_);
    RemoveName(note_, options_.faults);
    SyncDirectory(dir_, options_.faults);
    Line(Entry(log_) + ": stopped trim finished");
    report_.trimFinished = true;
    return;
  }

  // The swap did not happen (or no note says it did): the log is whole.
  if (newFacts) RemoveName(newText_, options_.faults);
  if (oldFacts) {
    if (oldFacts->id == log->id) {
      RemoveName(oldLog_, options_.faults);
    } else {
      Keep(oldLog_);
    }
  }
  if (noteFacts) RemoveName(note_, options_.faults);
  SyncDirectory(dir_, options_.faults);
  Line(Entry(log_) + ": stopped trim undone");
}

void Recovery::RecoverEarlier() {
  const PathParts parts = SplitPath(files_.log);
  const std::string entry = parts.name + parts.ext;
  if (entry.size() < 3) return;
  const std::string earlierTrim = HostPath(parts.dir + files_.backup);
  const std::string swap = HostPath(parts.dir + entry.substr(0, entry.size() - 3) + "TMP");
  const std::string linkDir = DirectoryOf(named_);

  if (!LinkFactsOf(named_) && LeftoverFacts(earlierTrim)) {
    ReplaceName(earlierTrim, named_, options_.faults);
    SyncDirectory(linkDir, options_.faults);
    Line(Entry(named_) + " put back from " + Entry(earlierTrim));
  }

  std::optional<FileFacts> swapFacts = LinkFactsOf(swap);
  if (!swapFacts || !swapFacts->regular) return;
  bool copy = swapFacts->size == 0;
  if (!copy) {
    LiveFile swapFile = LiveFile::OpenForReading(swap, options_.faults);
    // The logs and backups beside it: the same name but for the last three characters.
    const size_t stem = entry.size() - 3;
    for (const std::string& name : ListDirectory(linkDir)) {
      if (name.size() != entry.size() || SameNameIgnoringCase(name, Entry(swap))) continue;
      if (!SameNameIgnoringCase(name.substr(0, stem), entry.substr(0, stem)) &&
          !SameNameIgnoringCase(name.substr(0, stem), files_.backup.substr(0, stem))) {
        continue;
      }
      if (IsTrimmedFormOf(swapFile, swapFacts->size, linkDir + "/" + name, options_.faults)) {
        copy = true;
        break;
      }
    }
  }
  if (copy) {
    RemoveName(swap, options_.faults);
    SyncDirectory(linkDir, options_.faults);
    Line(Entry(swap) + " of a stopped trim removed");
  } else {
    Keep(swap);
  }
}

}  // namespace

bool IsKeptLine(std::string_view line) {
  return line.substr(0, kKeptLine.size()) == kKeptLine;
}

std::string KeptName(const std::string& hostPath) {
  std::string name = hostPath + ".kept";
  for (int n = 2; LinkFactsOf(name) && n < 1000; ++n) name = hostPath + ".kept" + std::to_string(n);
  return name;
}

RecoveryReport RecoverTrim(const TrimFiles& files, const TrimOptions& options) {
  Recovery recovery(files, options);
  return recovery.Run();
}

}  // namespace vornix::activity
