#include "generator/activity/trim/trim_recovery.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "generator/activity/trim/trim_note.h"
#include "generator/activity/trim/trim_paths.h"
#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/log_lease.h"

namespace vornix::activity {

namespace {

constexpr size_t kCompareChunk = 64 * 1024;
constexpr std::string_view kKeptLine = "Kept ";
const std::string kDashLine = std::string(80, '-') + "\r\n";

std::string ReadSmallFile(Env& env, const std::string& path) {
  LiveFile file = env.OpenLive(path, LiveAccess::kRead);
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
bool IsTrimmedFormOf(Env& env, const LiveFile& swap, int64_t swapSize,
                     const std::string& textPath) {
  std::optional<FileFacts> text = env.FactsOf(textPath);
  if (!text || !text->regular) return false;
  const int64_t dashes = int64_t(kDashLine.size());
  const int64_t rest = swapSize - dashes;
  if (rest < 0 || text->size < rest) return false;
  std::string head(kDashLine.size(), '\0');
  if (swap.ReadAt(0, head.data(), head.size()) != head.size() || head != kDashLine) return false;
  LiveFile other = env.OpenLive(textPath, LiveAccess::kRead);
  return SameBytes(swap, dashes, other, text->size - rest, rest);
}

// The facts of a name a trim may have left: only a regular file can be one
// (a directory or a link under such a name is someone else's, left alone).
std::optional<FileFacts> LeftoverFacts(Env& env, const std::string& path) {
  std::optional<FileFacts> facts = env.LinkFactsOf(path);
  if (facts && !facts->regular) return std::nullopt;
  return facts;
}

class Recovery {
 public:
  Recovery(Env& env, const TrimFiles& files, const TrimOptions& options)
      : env_(env), files_(files), options_(options) {}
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
  std::optional<FileFacts> Leftover(const std::string& path) { return LeftoverFacts(env_, path); }

  Env& env_;
  const TrimFiles& files_;
  const TrimOptions& options_;
  RecoveryReport report_;
  TrimPaths paths_;
  // Short names for the paths' parts.
  const std::string& named_ = paths_.named;
  const std::string& log_ = paths_.log;
  const std::string& dir_ = paths_.dir;
  const std::string& backup_ = paths_.backup;
  const std::string& newText_ = paths_.newText;
  const std::string& oldLog_ = paths_.oldLog;
  const std::string& note_ = paths_.note;
};

RecoveryReport Recovery::Run() {
  paths_ = FindTrimPaths(env_, files_, false);
  // A symbolic link that leads nowhere: where its trim files would be cannot be told.
  if (paths_.dangling) return report_;
  RecoverOwn();
  RecoverEarlier();
  return report_;
}

void Recovery::Keep(const std::string& path) {
  std::string kept = KeptName(env_, path);
  env_.ReplaceName(path, kept);
  Line(std::string(kKeptLine) + Entry(path) + " as " + Entry(kept));
}

bool Recovery::CarryFrom(const std::string& oldName, TrimNote& note) {
  LiveFile old = env_.OpenLive(oldName, LiveAccess::kRead);
  WriteLease lease(old.descriptor());
  // While the lease holds, no one can open the old log and write to it.
  LeaseAttempt attempt = options_.useLeases ? lease.Take() : LeaseAttempt::kUnavailable;
  bool stillOpen = attempt == LeaseAttempt::kBusy;
  if (attempt == LeaseAttempt::kUnavailable) {
    FileFacts facts = old.Facts();
    stillOpen = env_.FileOpenElsewhere(facts.id) == OpenElsewhere::kYes;
  }
  LiveFile noteFile = env_.OpenLive(note_, LiveAccess::kUpdate);
  if (note.carryTo > note.carryFrom) {
    // A piece was being carried when the trim stopped: it is there or not at all.
    LiveFile reader = env_.OpenLive(log_, LiveAccess::kRead);
    if (AnnouncedPieceArrived(old, reader, note)) note.copied = note.carryTo;
    note.carryFrom = note.carryTo = 0;
    StoreTrimNote(noteFile, note);
  }
  if (old.Facts().size > note.copied) {
    const bool inOrder = env_.FactsOf(log_) && env_.FactsOf(log_)->size == note.newSize;
    LiveFile log = env_.OpenLive(log_, LiveAccess::kAppend);
    CarryOldTail(old, log, noteFile, note);
    log.Close();
    Line(Entry(log_) + (inOrder ? ": calls of a stopped trim added"
                                : ": calls of a stopped trim added at its end"));
  }
  noteFile.Close();
  return !stillOpen;
}

void Recovery::RecoverOwn() {
  std::optional<FileFacts> noteFacts = Leftover(note_);
  std::optional<FileFacts> oldFacts = Leftover(oldLog_);
  std::optional<FileFacts> newFacts = Leftover(newText_);
  if (!noteFacts && !oldFacts && !newFacts) return;
  std::optional<TrimNote> note;
  if (noteFacts) note = DecodeTrimNote(ReadSmallFile(env_, note_));
  std::optional<FileFacts> log = env_.FactsOf(log_);

  if (!log) {
    // Something took the log's name away: put back the old log if its second
    // name is there, keep what else could hold calls.
    if (oldFacts && (!note || oldFacts->id == note->old)) {
      env_.ReplaceName(oldLog_, log_);
      Line(Entry(log_) + " put back from " + Entry(oldLog_));
    } else if (oldFacts) {
      Keep(oldLog_);
    }
    if (newFacts) Keep(newText_);
    if (noteFacts) env_.RemoveName(note_);
    env_.SyncDirectory(dir_);
    return;
  }

  if (note && log->id != note->old) {
    // The swap happened: the log holds the trimmed text.
    std::string oldName;
    if (oldFacts && oldFacts->id == note->old) {
      oldName = oldLog_;
    } else if (std::optional<FileFacts> backup = env_.LinkFactsOf(backup_);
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
        env_.ReplaceName(oldLog_, backup_);
      } else {
        env_.RemoveName(oldLog_);
      }
    } else if (oldFacts) {
      Keep(oldLog_);  // not the file the note names
    }
    if (!note->backup) {
      std::optional<FileFacts> backup = Leftover(backup_);
      if (backup && backup->id != log->id) env_.RemoveName(backup_);
    }
    if (newFacts) Keep(newText_);
    env_.RemoveName(note_);
    env_.SyncDirectory(dir_);
    Line(Entry(log_) + ": stopped trim finished");
    report_.trimFinished = true;
    return;
  }

  // The swap did not happen (or no note says it did): the log is whole.
  if (newFacts) env_.RemoveName(newText_);
  if (oldFacts) {
    if (oldFacts->id == log->id) {
      env_.RemoveName(oldLog_);
    } else {
      Keep(oldLog_);
    }
  }
  if (noteFacts) env_.RemoveName(note_);
  env_.SyncDirectory(dir_);
  Line(Entry(log_) + ": stopped trim undone");
}

void Recovery::RecoverEarlier() {
  const PathParts parts = SplitPath(files_.log);
  const std::string entry = parts.name + parts.ext;
  if (entry.size() < 3) return;
  const std::string earlierTrim = env_.HostPath(parts.dir + files_.backup);
  const std::string swap = env_.HostPath(parts.dir + entry.substr(0, entry.size() - 3) + "TMP");
  const std::string linkDir = DirectoryOf(named_);

  if (!env_.LinkFactsOf(named_) && Leftover(earlierTrim)) {
    env_.ReplaceName(earlierTrim, named_);
    env_.SyncDirectory(linkDir);
    Line(Entry(named_) + " put back from " + Entry(earlierTrim));
  }

  std::optional<FileFacts> swapFacts = env_.LinkFactsOf(swap);
  if (!swapFacts || !swapFacts->regular) return;
  bool copy = swapFacts->size == 0;
  if (!copy) {
    LiveFile swapFile = env_.OpenLive(swap, LiveAccess::kRead);
    // The logs and backups beside it: the same name but for the last three characters.
    const size_t stem = entry.size() - 3;
    for (const std::string& name : env_.ListDirectory(linkDir)) {
      if (name.size() != entry.size() || SameNameIgnoringCase(name, Entry(swap))) continue;
      if (!SameNameIgnoringCase(name.substr(0, stem), entry.substr(0, stem)) &&
          !SameNameIgnoringCase(name.substr(0, stem), files_.backup.substr(0, stem))) {
        continue;
      }
      if (IsTrimmedFormOf(env_, swapFile, swapFacts->size, linkDir + "/" + name)) {
        copy = true;
        break;
      }
    }
  }
  if (copy) {
    env_.RemoveName(swap);
    env_.SyncDirectory(linkDir);
    Line(Entry(swap) + " of a stopped trim removed");
  } else {
    Keep(swap);
  }
}

}  // namespace

bool IsKeptLine(std::string_view line) {
  return line.substr(0, kKeptLine.size()) == kKeptLine;
}

std::string KeptName(Env& env, const std::string& hostPath) {
  std::string name = hostPath + ".kept";
  for (int n = 2; env.LinkFactsOf(name) && n < 1000; ++n) {
    name = hostPath + ".kept" + std::to_string(n);
  }
  return name;
}

RecoveryReport RecoverTrim(Env& env, const TrimFiles& files, const TrimOptions& options) {
  Recovery recovery(env, files, options);
  return recovery.Run();
}

}  // namespace vornix::activity
