#include "generator/activity/trim/log_trimmer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "generator/activity/trim/trim_note.h"
#include "generator/activity/trim/trim_paths.h"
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

// How far the trimmed text is worked out: the finder runs until the kept
// part's start is known, the encoder from there on.
struct TextState {
  KeptCallFinder finder{0};
  int64_t scanned = 0;
  std::optional<KeptStart> start;
  std::optional<TrimmedTextEncoder> encoder;
  int64_t encoded = 0;
};

// Rounds of "the log grew, or was opened, since the text was synced" before
// the trim is given up for this run.
constexpr int kGrowthRounds = 8;

}  // namespace

class Trim {
 public:
  Trim(Env& env, const TrimRequest& request, const TrimOptions& options)
      : env_(env), request_(request), options_(options) {}
  // Up to the swap: the outcome when the trim ended before it.
  std::optional<TrimResult> Run();
  // The steps after the swap.
  TrimResult Settle();
  const std::string& log() const { return paths_.log; }

 private:
  void Step(TrimStep step) {
    if (options_.onStep) options_.onStep(step);
  }
  bool LeaseBroken() const { return leased_ && !oldLease_.Intact(); }
  bool NameStillOurs() const {
    std::optional<FileFacts> named = env_.FactsOf(paths_.log);
    return named && named->id == oldFacts_.id;
  }
  std::optional<KeptStart> CheckedHint();
  // Up to the swap, in three steps: write the text, prepare the swap, swap
  // (Settle() is the rest); each gives the outcome when the trim is given up
  // there.
  std::optional<TrimOutcome> Swap();
  std::optional<TrimOutcome> WriteText();
  std::optional<TrimOutcome> PrepareSwap();
  std::optional<TrimOutcome> SwapIn();
  // Works the text out up to the old log's byte end into out_.
  void Advance(TextState& text, int64_t end);
  // The trimmed text of the old log's bytes up to end, synced: what was
  // written for a shorter log's end goes first.
  void ExtendText(int64_t end);
  void Flush();
  void WriteNote();
  // Appends what reached the old log past the copied bytes to the new log.
  void CarryTail();
  // Keeps the old log leased a moment after the swap and carries over what
  // an opener under way at the swap wrote; true when one still has it open.
  bool Hold();
  TrimResult GiveUp(TrimOutcome outcome);
  void CleanUpBeforeSwap() noexcept;

  Env& env_;
  const TrimRequest request_;
  const TrimOptions options_;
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

  TextState text_;
  int64_t unfinished_ = 0;  // bytes of the new log before the text's end was added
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

void Trim::Advance(TextState& text, int64_t end) {
  while (!text.start && text.scanned < end) {
    size_t got = old_->ReadAt(text.scanned, buffer_.data(),
                              size_t(std::min<int64_t>(end - text.scanned, kChunk)));
    if (got == 0) return;
    if (text.finder.Feed(std::string_view(buffer_.data(), got))) text.start = text.finder.Finish();
    text.scanned += int64_t(got);
  }
  if (!text.start) return;
  if (!text.encoder) {
    text.encoder.emplace(*text.start);
    text.encoded = text.start->offset;
  }
  while (text.encoded < end) {
    size_t got = old_->ReadAt(text.encoded, buffer_.data(),
                              size_t(std::min<int64_t>(end - text.encoded, kChunk)));
    if (got == 0) break;
    text.encoder->Feed(std::string_view(buffer_.data(), got), out_);
    text.encoded += int64_t(got);
    if (out_.size() >= kChunk) Flush();
  }
}

void Trim::ExtendText(int64_t end) {
  if (fresh_->Facts().size > unfinished_) fresh_->Truncate(unfinished_);
  Advance(text_, end);
  Flush();
  unfinished_ = fresh_->Facts().size;
  // The text's end as if the log ended here, worked out on a copy: the log
  // may grow yet, and then the text goes on from where it is.
  TextState last = text_;
  if (!last.start) {
    last.start = last.finder.Finish();
    // The last line of the log, without its line end, may be the first kept header.
    if (last.start->kind != KeptStart::kNothing) Advance(last, end);
  }
  if (!last.encoder) last.encoder.emplace(*last.start);
  last.encoder->Finish(out_);
  Flush();
  fresh_->Sync();
}

void Trim::Flush() {
  if (out_.empty()) return;
  fresh_->Write(out_.data(), out_.size());
  out_.clear();
}

void Trim::WriteNote() {
  if (!noteFile_) noteFile_.emplace(env_.CreateNew(paths_.note, false));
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
      env_.RemoveName(paths_.newText);
    }
    if (linked_) env_.RemoveName(paths_.oldLog);
    if (noteFile_) {
      noteFile_.reset();
      env_.RemoveName(paths_.note);
    }
    env_.SyncDirectory(paths_.dir);
  } catch (const IoError&) {
    // What could not be removed is a leftover the next run recognises.
  }
}

TrimResult Trim::GiveUp(TrimOutcome outcome) {
  CleanUpBeforeSwap();
  result_.outcome = outcome;
  return result_;
}

std::optional<TrimResult> Trim::Run() {
  paths_ = FindTrimPaths(env_, request_.files, true);
  // An out-of-memory stop during the trim names the log.
  ReadingScope scope(paths_.log);

  old_.emplace(env_.OpenLive(paths_.log, LiveAccess::kRead));
  oldLease_ = WriteLease(old_->descriptor());
  if (options_.useLeases) {
    // Only a look whether another program has the log open: the lease goes
    // again at once, and is held only around the swap.
    LeaseAttempt attempt = oldLease_.Take(options_.leaseWait);
    if (attempt == LeaseAttempt::kBusy) return GiveUp(TrimOutcome::kLogBusy);
    leased_ = attempt == LeaseAttempt::kHeld;
    oldLease_.Release();
  }
  result_.leased = leased_;
  oldFacts_ = old_->Facts();
  if (!leased_ && env_.FileOpenElsewhere(oldFacts_.id) == OpenElsewhere::kYes) {
    return GiveUp(TrimOutcome::kLogBusy);
  }
  if (!NameStillOurs()) return GiveUp(TrimOutcome::kChangedMeanwhile);
  Step(TrimStep::kLogChecked);

  for (const std::string* name : {&paths_.newText, &paths_.oldLog, &paths_.note}) {
    if (env_.LinkFactsOf(*name)) return GiveUp(TrimOutcome::kLeftoverInTheWay);
  }
  // The old log could not become the backup after the swap.
  if (std::optional<FileFacts> backup = env_.FactsOf(paths_.backup); backup && !backup->regular) {
    return GiveUp(TrimOutcome::kLeftoverInTheWay);
  }

  try {
    if (std::optional<TrimOutcome> givenUp = Swap()) return GiveUp(*givenUp);
  } catch (...) {
    if (!replaced_) CleanUpBeforeSwap();
    throw;
  }
  // The text's buffers are not needed after the swap, while the rest waits.
  std::vector<char>().swap(buffer_);
  std::string().swap(out_);
  return std::nullopt;
}

std::optional<TrimOutcome> Trim::Swap() {
  if (std::optional<TrimOutcome> givenUp = WriteText()) return givenUp;
  if (std::optional<TrimOutcome> givenUp = PrepareSwap()) return givenUp;
  return SwapIn();
}

// Step one: the whole trimmed text of the log as it is now, synced, while
// the BBS may still append to the log.
std::optional<TrimOutcome> Trim::WriteText() {
  fresh_.emplace(env_.CreateNew(paths_.newText, true));
  // No one knows the new name yet: the lease holds back only those who open
  // the log's name once the new text has it, until the hold is over.
  if (leased_) freshLease_ = WriteLease(fresh_->descriptor());
  if (leased_) freshLease_.Take();
  if (!fresh_->TakeOwnerAndMode(oldFacts_)) return TrimOutcome::kOwnerNotKept;
  Step(TrimStep::kTextStarted);

  buffer_.resize(kChunk);
  text_.finder = KeptCallFinder(request_.cutoff);
  text_.start = CheckedHint();
  copied_ = SettledSize(*old_);
  ExtendText(copied_);
  if (!leased_) {
    // Without a lease the log may grow until the swap: follow it.
    for (int round = 0; round < 100; ++round) {
      int64_t size = SettledSize(*old_);
      if (size <= copied_) break;
      copied_ = size;
      ExtendText(copied_);
    }
  }
  Step(TrimStep::kTextWritten);
  return std::nullopt;
}

// Step two: the note and the old log's second name on disk.
std::optional<TrimOutcome> Trim::PrepareSwap() {
  WriteNote();
  Step(TrimStep::kNoteWritten);

  try {
    env_.LinkOpenFile(*old_, paths_.oldLog);
  } catch (const IoError&) {
    // A file renamed over or removed meanwhile has no name left and can get
    // none: the log's name stands for another file now, which stays as it is.
    if (!NameStillOurs()) return TrimOutcome::kChangedMeanwhile;
    throw;
  }
  linked_ = true;
  std::optional<FileFacts> link = env_.LinkFactsOf(paths_.oldLog);
  if (!link || link->id != oldFacts_.id) return TrimOutcome::kChangedMeanwhile;
  // The note and the second name are on disk before the swap.
  env_.SyncDirectory(paths_.dir);
  Step(TrimStep::kOldLinked);
  return std::nullopt;
}

// Step three: the lease on a log that did not grow since its text was
// synced, and the trimmed text takes the log's name. The hold and what
// follows it are Settle().
std::optional<TrimOutcome> Trim::SwapIn() {
  if (!leased_) {
    // Last look before the swap.
    if (!NameStillOurs()) return TrimOutcome::kChangedMeanwhile;
    if (env_.FileOpenElsewhere(oldFacts_.id) == OpenElsewhere::kYes) {
      return TrimOutcome::kOpenedMeanwhile;
    }
    CarryTail();
  }
  for (int round = 0; leased_; ++round) {
    // A program that keeps the log open longer than the wait leaves it untrimmed.
    if (oldLease_.Take(options_.leaseWait) != LeaseAttempt::kHeld) {
      return TrimOutcome::kOpenedMeanwhile;
    }
    const int64_t size = old_->Facts().size;
    if (size == copied_) {
      Step(TrimStep::kLeaseTaken);
      // Last look before the swap.
      if (!NameStillOurs()) return TrimOutcome::kChangedMeanwhile;
      if (!LeaseBroken()) break;
    }
    // The log grew, or a program opened it meanwhile: the lease goes (the
    // opener goes on), and what arrived is added outside the lease, with
    // its sync, before the lease is tried again.
    oldLease_.Release();
    if (size < copied_) return TrimOutcome::kChangedMeanwhile;
    if (round + 1 == kGrowthRounds) return TrimOutcome::kOpenedMeanwhile;
    copied_ = SettledSize(*old_);
    ExtendText(copied_);
    WriteNote();
  }
  env_.ReplaceName(paths_.newText, paths_.log);
  replaced_ = true;
  Step(TrimStep::kReplaced);
  return std::nullopt;
}

bool Trim::Hold() {
  const auto holdEnd = std::chrono::steady_clock::now() + options_.settle;
  // The swap reaches the disk before anyone writes into the new log; it
  // happens within the hold, which is waited for anyway.
  env_.SyncDirectory(paths_.dir);
  for (int round = 0; round < 100; ++round) {
    if (round == 0) {
      const auto left = holdEnd - std::chrono::steady_clock::now();
      PauseFor(std::chrono::ceil<std::chrono::milliseconds>(left));
    } else {
      PauseFor(options_.settle);
    }
    bool broken = LeaseBroken();
    bool openElsewhere = !leased_ && env_.FileOpenElsewhere(oldFacts_.id) == OpenElsewhere::kYes;
    if (!broken && !openElsewhere && old_->Facts().size <= copied_) return false;
    bool stillOpen = false;
    if (broken) {
      // Let the opener write and wait until it has closed the old file.
      oldLease_.Release();
      stillOpen = oldLease_.Take(options_.closeWait) != LeaseAttempt::kHeld;
    } else if (openElsewhere) {
      const auto until = std::chrono::steady_clock::now() + options_.closeWait;
      while (env_.FileOpenElsewhere(oldFacts_.id) == OpenElsewhere::kYes) {
        if (std::chrono::steady_clock::now() >= until) {
          stillOpen = true;
          break;
        }
        PauseFor(std::chrono::milliseconds(5));
      }
    }
    CarryTail();
    if (stillOpen) return true;
  }
  return false;
}

TrimResult Trim::Settle() {
  ReadingScope scope(paths_.log);
  // An open that was under way at the rename lands on the old file.
  const bool stillOpen = Hold();
  // Openers of the log's name go on.
  oldLease_.Release();
  freshLease_.Release();
  Step(TrimStep::kTailCarried);
  if (stillOpen) {
    // The note and the old log's second name stay: the next run carries
    // over what the program still writes there and ends the trim.
    result_.outcome = TrimOutcome::kOldLogStillOpen;
    return result_;
  }

  if (request_.backup) {
    env_.ReplaceName(paths_.oldLog, paths_.backup);
  } else {
    env_.RemoveName(paths_.oldLog);
    if (env_.LinkFactsOf(paths_.backup)) env_.RemoveName(paths_.backup);
  }
  env_.SyncDirectory(paths_.dir);
  Step(TrimStep::kBackupPlaced);

  // An opener that reached the old file later still: waited for, and what it
  // wrote carried over, before the note goes.
  const bool stillOpenElsewhere = leased_ && oldLease_.Take() != LeaseAttempt::kHeld;
  if (stillOpenElsewhere || old_->Facts().size > copied_) {
    if (stillOpenElsewhere) oldLease_.Take(options_.closeWait);
    CarryTail();
  }
  oldLease_.Release();
  noteFile_.reset();
  env_.RemoveName(paths_.note);
  env_.SyncDirectory(paths_.dir);
  Step(TrimStep::kNoteRemoved);
  fresh_->Close();
  old_->Close();
  result_.outcome = TrimOutcome::kTrimmed;
  return result_;
}

SwappedTrim::SwappedTrim(std::unique_ptr<Trim> trim) : trim_(std::move(trim)) {}
SwappedTrim::SwappedTrim(SwappedTrim&& other) noexcept = default;
SwappedTrim& SwappedTrim::operator=(SwappedTrim&& other) noexcept = default;
SwappedTrim::~SwappedTrim() = default;

TrimResult SwappedTrim::Finish() {
  if (!trim_) throw std::logic_error("a trim finished twice");
  std::unique_ptr<Trim> trim = std::move(trim_);
  return trim->Settle();
}

const std::string& SwappedTrim::log() const {
  return trim_->log();
}

StartedTrim StartTrim(Env& env, const TrimRequest& request, const TrimOptions& options) {
  auto trim = std::make_unique<Trim>(env, request, options);
  StartedTrim started;
  if (std::optional<TrimResult> ended = trim->Run()) {
    started.result = *ended;
  } else {
    started.swapped.emplace(std::move(trim));
  }
  return started;
}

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

TrimResult TrimActivityLog(Env& env, const TrimRequest& request, const TrimOptions& options) {
  StartedTrim started = StartTrim(env, request, options);
  return started.swapped ? started.swapped->Finish() : started.result;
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
