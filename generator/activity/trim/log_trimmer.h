// Trimming an activity log that the BBS may be writing while it happens.
//
// What it guarantees, and why:
// - The log's name always holds a whole text, the untrimmed or the trimmed
//   one: the trimmed text is written beside the real log under a name of its
//   own (ACTIVVRN.001 for ACTIVITY.001) and put in place by one rename(2),
//   which replaces the name in one step. A stop at any moment leaves the log
//   complete; nothing is ever written into the log's own file but calls that
//   reached the old file during the swap.
// - No call another program appends is lost. The trimmed text is written
//   and synced first, while the BBS may still append; then the log is read
//   through one descriptor that holds a write lease: while it holds, no
//   other program has the log open, so the log cannot grow. Under the lease
//   the trim only looks whether the log grew since it was copied (if it did,
//   the lease goes, what arrived is added to the text and synced, and the
//   lease is taken again), renames, and holds a moment: nothing slow, so an
//   opener waits no longer than that hold. The lease is taken only when no
//   one has the log open, so a program that keeps the log open leaves it
//   untrimmed. Whoever opens the log before the rename breaks the lease: it
//   goes at once and the trim tries again with what the opener wrote (a
//   few times, then it is given up). An open that was under way at the
//   rename lands on the old file, so the lease is kept a moment after the
//   rename (the hold), and when it was broken the trim waits until the
//   opener has closed the old file and appends what it wrote to the new
//   log. The new log is leased too until then, so those calls come before
//   any later one. Where leases are not to be had (a file system without them) the
//   log's size and identity are checked just before the rename, the
//   processes that have it open are looked for in /proc, and what grew is
//   carried over.
// - A stop leaves names the next run recognises (see trim_recovery.h): the
//   note ACTIVVRJ.001 is written before the swap and says which file the old
//   log was and how much of it the new log holds; ACTIVVRO.001 is a second
//   name of the old log from just before the swap until it becomes the
//   backup or goes.
// - The backup (ACTIVVRX.001, as before) is the old log itself: a hard link
//   made once the trimmed text is complete, put under the backup name only
//   after the swap, removed when the trim is given up.
// - A symbolic link stays: the file it leads to is trimmed, and the backup,
//   the note and the temporary names live beside that file.
// - The new log gets the old one's owner, group and mode; where this user
//   may not give it that owner or group, the log is left untrimmed.
// - Memory stays bounded: the kept part is copied through a fixed buffer
//   and lines are never held whole.
//
// REQUIRES of the caller: the log is not open in this process (the lease
// counts this process's own descriptors too, and an open by name while the
// lease is held waits for the lease-break time); the node's calls were
// counted and its record written before the trim, so that what the trim
// drops has been counted; leftovers of a stopped trim were recovered first.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/stamp.h"
#include "generator/activity/trim/trim_text.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/live_file.h"

namespace vornix::activity {

// The names one log's trimming uses. Formed from the log's entry name like
// the backup name: the characters at positions L-6..L-4 of the name (L its
// length) replaced, so that they are per node.
struct TrimFiles {
  std::string log;      // the log's DOS name as found (log directory + entry name)
  std::string backup;   // ACTIVVRX.001: the backup
  std::string newText;  // ACTIVVRN.001: the trimmed text while it is written
  std::string oldLog;   // ACTIVVRO.001: a second name of the old log during the swap
  std::string note;     // ACTIVVRJ.001: the trim's note
  // The last four are entry names, found beside the real log in any letter case.
};
TrimFiles TrimFilesFor(std::string_view logName);

// The steps of a trim, in order, for tests that stop a trim at each.
enum class TrimStep {
  kLogChecked,    // the log is open and no other program has it open; nothing made yet
  kTextStarted,   // ACTIVVRN.001 exists, empty
  kTextWritten,   // ACTIVVRN.001 holds the whole trimmed text, synced
  kNoteWritten,   // the note is written (its bytes synced)
  kOldLinked,     // ACTIVVRO.001 names the old log; both names synced
  kLeaseTaken,    // the log is leased and did not grow since the text was synced
  kReplaced,      // the log's name holds the trimmed text (just renamed)
  kTailCarried,   // what reached the old log during the swap is in the new one
  kBackupPlaced,  // the old log is the backup, or gone
  kNoteRemoved,   // done
};
inline constexpr int kTrimStepCount = 10;

struct TrimOptions {
  // False: behave as on a file system without leases (tests).
  bool useLeases = true;
  // How long to keep trying for the lease while another program has the log open.
  std::chrono::milliseconds leaseWait{200};
  // How long the old log stays leased after the rename (the hold).
  std::chrono::milliseconds settle{20};
  // How long to wait for a program that opened the old log at the swap to close it.
  std::chrono::milliseconds closeWait{5000};
  // Called at each step; tests throw or end the process there.
  std::function<void(TrimStep)> onStep;
};

struct TrimRequest {
  TrimFiles files;
  PackedStamp cutoff = 0;  // calls with an earlier header stamp go
  bool backup = false;
  // Where the kept part starts, when the caller found it while reading the
  // log (a KeptCallFinder fed the same bytes), and the file it read: used
  // only for that file and when it fits (checked), else looked for.
  std::optional<KeptStart> keptStart;
  FileId keptStartOf;
};

enum class TrimOutcome {
  kTrimmed,
  kLogBusy,           // another program had the log open: left untrimmed
  kOpenedMeanwhile,   // another program opened the log during the trim: left untrimmed
  kChangedMeanwhile,  // the log was replaced or removed during the trim: left untrimmed
  kOwnerNotKept,      // the new log could not get the old one's owner or group: left untrimmed
  kLeftoverInTheWay,  // a temporary name of the trim already exists: left untrimmed
  kOldLogStillOpen,   // trimmed, but a program still writes the old log; the next run ends it
};

struct TrimResult {
  TrimOutcome outcome = TrimOutcome::kTrimmed;
  bool leased = false;       // the lease protected the trim
  int64_t carriedBytes = 0;  // bytes that reached the old log during the swap, carried over
};

// Trims the log with the files of env: keeps the calls from the cutoff on (see trim_text.h for the
// text), with the untrimmed log as the backup when backup is set (without,
// an older backup goes). A failed file operation throws IoError; before the
// swap it leaves nothing of the trim behind, after it the note for recovery.
TrimResult TrimActivityLog(Env& env, const TrimRequest& request, const TrimOptions& options = {});

class Trim;

// A trim whose trimmed text has the log's name, with the steps after the
// swap still to do: the hold, carrying over what reached the old log, the
// backup, removing the note. Going without Finish() is a stop there: the
// note stays and the next run's recovery ends the trim.
class SwappedTrim {
 public:
  explicit SwappedTrim(std::unique_ptr<Trim> trim);
  SwappedTrim(SwappedTrim&& other) noexcept;
  SwappedTrim& operator=(SwappedTrim&& other) noexcept;
  ~SwappedTrim();

  // The steps after the swap, on whatever thread (once). Throws IoError,
  // leaving the note for recovery.
  TrimResult Finish();
  // The host path of the file trimmed (links resolved).
  const std::string& log() const;

 private:
  std::unique_ptr<Trim> trim_;
};

// A trim done up to its swap. When it ended before the swap (given up, or
// a failure that left nothing behind), result is its outcome and swapped
// is empty; else swapped holds the rest.
struct StartedTrim {
  TrimResult result;
  std::optional<SwappedTrim> swapped;
};
// TrimActivityLog up to the swap; throws where it would before the swap.
StartedTrim StartTrim(Env& env, const TrimRequest& request, const TrimOptions& options = {});

// The informative line for a trim that did not simply succeed, naming the
// log by its entry name; nothing for kTrimmed.
std::optional<std::string> TrimOutcomeLine(TrimOutcome outcome, std::string_view logName);

}  // namespace vornix::activity
