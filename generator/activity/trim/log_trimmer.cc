#include "generator/activity/trim/log_trimmer.h"

#include <algorithm>
#include <vector>

#include "generator/activity/trim/trim_note.h"
#include "platform/dos_path.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/log_lease.h"
#include "platform/reading_scope.h"

namespace vornix::activity {

namespace {

constexpr size_t kChunk = 256 * 1024;
constexpr char kCtrlZ = '\x1A';

// The characters of name from 1-based position from on replaced by with.
std::string ReplaceAt(std::string_view name, int64_t from, std::string_view with) {
  std::string out(name);
  for (size_t i = 0; i < with.size(); ++i) {
    int64_t at = from - 1 + int64_t(i);
    if (at >= 0 && at < int64_t(out.size())) out[size_t(at)] = with[i];
  }
  return out;
}

std::string EntryNameOf(std::string_view dosName) {
  PathParts parts = SplitPath(dosName);
  return parts.name + parts.ext;
}

std::string TrimEntry(std::string_view entry, std::string_view with) {
  return ReplaceAt(entry, int64_t(entry.size()) - 6, with);
}

// Where one trim's files are on the host.
struct TrimPaths {
  std::string log;  // the real log: symbolic links resolved
  std::string dir;
  std::string backup;
  std::string newText;
  std::string oldLog;
  std::string note;
};

class Trim {
 public:
  Trim(const TrimRequest& request, const TrimOptions& options)
      : request_(request), options_(options) {}
  TrimResult Run();

 private:
  void Step(TrimStep step) {
    if (options_.onStep) options_.onStep(step);
  }
  bool LeaseBroken() const { return leased_ && !oldLease_.Intact(); }
  bool NameStillOurs() const {
    std::optional<FileFacts> named = FactsOf(paths_.log);
    return named && named->id == oldFacts_.id;
  }
  std::optional<KeptStart> CheckedHint();
  // Writes the trimmed text of the old log's bytes up to end; false when the
  // lease broke meanwhile.
  bool Advance(int64_t end);
  void FinishText();
  void Flush();
  void WriteNote();
  // Appends what reached the old log past the copied bytes to the new log.
  void CarryTail();
  TrimResult GiveUp(TrimOutcome outcome);
  void CleanUpBeforeSwap() noexcept;
  TrimResult Swap();

  const TrimRequest& request_;
  const TrimOptions& options_;
  TrimPaths paths_;
  std::optional<LiveFile> old_;
  FileFacts oldFacts_;
  WriteLease oldLease_;
  bool leased_ = false;
  std::optional<LiveFile> fresh_;
  WriteLease freshLease_;
  std::optional<LiveFile> noteFile_;
  TrimNote note_;
  bool linked_ = false;
  bool replaced_ = false;

  // The text: the finder runs until the kept part's start is known, the
  // encoder from there on.
  KeptCallFinder finder_{0};
  int64_t scanned_ = 0;
  std::optional<KeptStart> start_;
  std::optional<TrimmedTextEncoder> encoder_;
  int64_t encoded_ = 0;
  std::string out_;
  std::vector<char> buffer_;
  int64_t copied_ = 0;  // bytes of the old log the new log accounts for
  TrimResult result_;
};

std::optional<KeptStart> Trim::CheckedHint() {
  if (!request_.keptStart || request_.keptStartOf != oldFacts_.id) return std::nullopt;
  const KeptStart hint = *request_.keptStart;
  if (hint.offset <= 0 || hint.offset >= oldFacts_.size) return std::nullopt;
  char c = 0;
  if (hint.kind == KeptStart::kCall) {
    if (old_->ReadAt(hint.offset - 1, &c, 1) == 1 && c == '\n') return hint;
  } else if (hint.kind == KeptStart::kTextEnd) {
    if (old_->ReadAt(hint.offset, &c, 1) == 1 && c == kCtrlZ) return hint;
  }
  // "Nothing kept" said of a shorter log says nothing of what came since.
  return std::nullopt;
}

bool Trim::Advance(int64_t end) {
  while (!start_ && scanned_ < end) {
    size_t got =
        old_->ReadAt(scanned_, buffer_.data(), size_t(std::min<int64_t>(end - scanned_, kChunk)));
    if (got == 0) return true;
    if (finder_.Feed(std::string_view(buffer_.data(), got))) start_ = finder_.Finish();
    scanned_ += int64_t(got);
    if (LeaseBroken()) return false;
  }
  if (!start_) return true;
  if (!encoder_) {
    encoder_.emplace(*start_);
    encoded_ = start_->offset;
  }
  while (encoded_ < end) {
    size_t got =
        old_->ReadAt(encoded_, buffer_.data(), size_t(std::min<int64_t>(end - encoded_, kChunk)));
    if (got == 0) break;
    encoder_->Feed(std::string_view(buffer_.data(), got), out_);
    encoded_ += int64_t(got);
    if (out_.size() >= kChunk) Flush();
    if (LeaseBroken()) return false;
  }
  return true;
}

void Trim::FinishText() {
  if (!start_) {
    start_ = finder_.Finish();
    // The last line of the log, without its line end, may be the first kept header.
    if (start_->kind != KeptStart::kNothing && !Advance(copied_)) return;
  }
  if (!encoder_) encoder_.emplace(*start_);
  encoder_->Finish(out_);
  Flush();
}

void Trim::Flush() {
  if (out_.empty()) return;
  fresh_->Write(out_.data(), out_.size());
  out_.clear();
}

void Trim::WriteNote() {
  noteFile_.emplace(LiveFile::CreateNew(paths_.note, false, options_.faults));
  note_.old = oldFacts_.id;
  note_.copied = copied_;
  note_.newSize = fresh_->Facts().size;
  note_.backup = request_.backup;
  StoreTrimNote(*noteFile_, note_);
}

void Trim::CarryTail() {
  result_.carriedBytes += CarryOldTail(*old_, *fresh_, *noteFile_, note_);
  copied_ = note_.copied;
}

void Trim::CleanUpBeforeSwap() noexcept {
  // The opener held back goes on first.
  oldLease_.Release();
  freshLease_.Release();
  try {
    if (fresh_) {
      fresh_.reset();
      RemoveName(paths_.newText, options_.faults);
    }
    if (linked_) RemoveName(paths_.oldLog, options_.faults);
    if (noteFile_) {
      noteFile_.reset();
      RemoveName(paths_.note, options_.faults);
    }
    SyncDirectory(paths_.dir, options_.faults);
  } catch (const IoError&) {
    // What could not be removed is a leftover the next run recognises.
  }
}

TrimResult Trim::GiveUp(TrimOutcome outcome) {
  CleanUpBeforeSwap();
  result_.outcome = outcome;
  return result_;
}

TrimResult Trim::Run() {
  const std::string named = HostPath(request_.files.log);
  std::optional<std::string> real = ResolvedPath(named);
  if (!real) throw IoError(dos_error::kFileNotFound, named);
  paths_.log = *real;
  // An out-of-memory stop during the trim names the log.
  ReadingScope scope(paths_.log);
  paths_.dir = DirectoryOf(*real);
  paths_.backup = EntryInDirectory(paths_.dir, request_.files.backup);
  paths_.newText = EntryInDirectory(paths_.dir, request_.files.newText);
  paths_.oldLog = EntryInDirectory(paths_.dir, request_.files.oldLog);
  paths_.note = EntryInDirectory(paths_.dir, request_.files.note);

  old_.emplace(LiveFile::OpenForReading(paths_.log, options_.faults));
  oldFacts_ = old_->Facts();
  oldLease_ = WriteLease(old_->descriptor());
  if (options_.useLeases) {
    LeaseAttempt attempt = oldLease_.Take(options_.leaseWait);
    if (attempt == LeaseAttempt::kBusy) return GiveUp(TrimOutcome::kLogBusy);
    leased_ = attempt == LeaseAttempt::kHeld;
  }
  result_.leased = leased_;
  // The size as the lease found it: before, the log could still grow.
  oldFacts_ = old_->Facts();
  if (!leased_ && FileOpenElsewhere(oldFacts_.id.dev, oldFacts_.id.ino) == OpenElsewhere::kYes) {
    return GiveUp(TrimOutcome::kLogBusy);
  }
  if (!NameStillOurs()) return GiveUp(TrimOutcome::kChangedMeanwhile);
  Step(TrimStep::kLeaseTaken);

  for (const std::string* name : {&paths_.newText, &paths_.oldLog, &paths_.note}) {
    if (LinkFactsOf(*name)) return GiveUp(TrimOutcome::kLeftoverInTheWay);
  }
  // The old log could not become the backup after the swap.
  if (std::optional<FileFacts> backup = FactsOf(paths_.backup); backup && !backup->regular) {
    return GiveUp(TrimOutcome::kLeftoverInTheWay);
  }

  try {
    return Swap();
  } catch (...) {
    if (!replaced_) CleanUpBeforeSwap();
    throw;
  }
}

TrimResult Trim::Swap() {
  fresh_.emplace(LiveFile::CreateNew(paths_.newText, true, options_.faults));
  if (leased_) freshLease_ = WriteLease(fresh_->descriptor());
  if (leased_) freshLease_.Take();
  if (!fresh_->TakeOwnerAndMode(oldFacts_)) return GiveUp(TrimOutcome::kOwnerNotKept);
  Step(TrimStep::kTextStarted);

  buffer_.resize(kChunk);
  finder_ = KeptCallFinder(request_.cutoff);
  start_ = CheckedHint();
  copied_ = leased_ ? oldFacts_.size : SettledSize(*old_);
  if (!Advance(copied_)) return GiveUp(TrimOutcome::kOpenedMeanwhile);
  if (!leased_) {
    // Without a lease the log may grow while it is copied: follow it.
    for (int round = 0; round < 100; ++round) {
      int64_t size = SettledSize(*old_);
      if (size <= copied_) break;
      copied_ = size;
      Advance(copied_);
    }
  }
  FinishText();
  if (LeaseBroken()) return GiveUp(TrimOutcome::kOpenedMeanwhile);
  fresh_->Sync();
  Step(TrimStep::kTextWritten);

  WriteNote();
  Step(TrimStep::kNoteWritten);

  LinkOpenFile(*old_, paths_.oldLog, options_.faults);
  linked_ = true;
  std::optional<FileFacts> link = LinkFactsOf(paths_.oldLog);
  if (!link || link->id != oldFacts_.id) return GiveUp(TrimOutcome::kChangedMeanwhile);
  // The note and the second name are on disk before the swap.
  SyncDirectory(paths_.dir, options_.faults);
  Step(TrimStep::kOldLinked);

  // Last look before the swap.
  if (LeaseBroken()) return GiveUp(TrimOutcome::kOpenedMeanwhile);
  if (!NameStillOurs()) return GiveUp(TrimOutcome::kChangedMeanwhile);
  if (!leased_) {
    if (FileOpenElsewhere(oldFacts_.id.dev, oldFacts_.id.ino) == OpenElsewhere::kYes) {
      return GiveUp(TrimOutcome::kOpenedMeanwhile);
    }
    CarryTail();
  }

  ReplaceName(paths_.newText, paths_.log, options_.faults);
  replaced_ = true;
  Step(TrimStep::kReplaced);
  SyncDirectory(paths_.dir, options_.faults);

  // An open that was under way at the rename lands on the old file.
  bool stillOpen = false;
  for (int round = 0; round < 100; ++round) {
    PauseFor(options_.settle);
    bool broken = LeaseBroken();
    bool openElsewhere =
        !leased_ && FileOpenElsewhere(oldFacts_.id.dev, oldFacts_.id.ino) == OpenElsewhere::kYes;
    if (!broken && !openElsewhere && old_->Facts().size <= copied_) break;
    if (broken) {
      // Let the opener write and wait until it has closed the old file.
      oldLease_.Release();
      stillOpen = oldLease_.Take(options_.closeWait) != LeaseAttempt::kHeld;
    } else if (openElsewhere) {
      const auto until = std::chrono::steady_clock::now() + options_.closeWait;
      while (FileOpenElsewhere(oldFacts_.id.dev, oldFacts_.id.ino) == OpenElsewhere::kYes) {
        if (std::chrono::steady_clock::now() >= until) {
          stillOpen = true;
          break;
        }
        PauseFor(std::chrono::milliseconds(5));
      }
    }
    CarryTail();
    if (stillOpen) break;
  }
  Step(TrimStep::kTailCarried);
  if (stillOpen) {
    // The note and the old log's second name stay: the next run carries
    // over what the program still writes there and ends the trim.
    result_.outcome = TrimOutcome::kOldLogStillOpen;
    return result_;
  }

  if (request_.backup) {
    ReplaceName(paths_.oldLog, paths_.backup, options_.faults);
  } else {
    RemoveName(paths_.oldLog, options_.faults);
    if (LinkFactsOf(paths_.backup)) RemoveName(paths_.backup, options_.faults);
  }
  SyncDirectory(paths_.dir, options_.faults);
  Step(TrimStep::kBackupPlaced);

  if (LeaseBroken() || old_->Facts().size > copied_) {
    oldLease_.Release();
    oldLease_.Take(options_.closeWait);
    CarryTail();
  }
  noteFile_.reset();
  RemoveName(paths_.note, options_.faults);
  SyncDirectory(paths_.dir, options_.faults);
  Step(TrimStep::kNoteRemoved);
  oldLease_.Release();
  freshLease_.Release();
  fresh_->Close();
  old_->Close();
  result_.outcome = TrimOutcome::kTrimmed;
  return result_;
}

}  // namespace

TrimFiles TrimFilesFor(std::string_view logName) {
  const std::string entry = EntryNameOf(logName);
  TrimFiles files;
  files.log = std::string(logName);
  files.backup = TrimEntry(entry, "VRX");
  files.newText = TrimEntry(entry, "VRN");
  files.oldLog = TrimEntry(entry, "VRO");
  files.note = TrimEntry(entry, "VRJ");
  return files;
}

TrimResult TrimActivityLog(const TrimRequest& request, const TrimOptions& options) {
  Trim trim(request, options);
  return trim.Run();
}

std::optional<std::string> TrimOutcomeLine(TrimOutcome outcome, std::string_view logName) {
  const std::string name = EntryNameOf(logName);
  switch (outcome) {
    case TrimOutcome::kTrimmed:
      return std::nullopt;
    case TrimOutcome::kLogBusy:
      return name + " in use: not trimmed this run";
    case TrimOutcome::kOpenedMeanwhile:
      return name + " opened meanwhile: not trimmed";
    case TrimOutcome::kChangedMeanwhile:
      return name + " changed meanwhile: not trimmed";
    case TrimOutcome::kOwnerNotKept:
      return name + " owner not settable: not trimmed";
    case TrimOutcome::kLeftoverInTheWay:
      return name + " has leftovers: not trimmed";
    case TrimOutcome::kOldLogStillOpen:
      return name + " trimmed; old copy still open";
  }
  return std::nullopt;
}

}  // namespace vornix::activity
