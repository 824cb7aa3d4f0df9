// Steps of the activity module that finish on threads of their own while the
// later nodes' turns go on: each trim's steps after its swap (the hold,
// carrying over, the backup, removing the note) and each bulletin's flush to
// the disk and rename. A node's turn then neither sleeps through the hold of
// the trim before it nor waits for the disk.
//
// Their failures are reported in the order the steps were started (the
// run's order), once every step has ended; a step reports its lines the
// same way.
#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "generator/activity/trim/log_trimmer.h"
#include "platform/bulletin_writer.h"
#include "platform/screen.h"

namespace vornix::activity {

class BackgroundSteps {
 public:
  // What a step leaves to show once it has ended (nothing: empty).
  using Report = std::function<void(Screen&)>;

  BackgroundSteps() = default;
  BackgroundSteps(const BackgroundSteps&) = delete;
  BackgroundSteps& operator=(const BackgroundSteps&) = delete;
  // Waits for every step still running; what they report goes unshown.
  ~BackgroundSteps();

  // The trim's steps after its swap; logName names the log in its line.
  void FinishTrim(std::string logName, SwappedTrim trim);
  // Puts the written bulletin in place (flushed, renamed, its directory
  // flushed), as Close() does.
  void CloseBulletin(std::unique_ptr<BulletinWriter> bulletin);
  // Waits for the steps that finish the file at hostPath (links resolved
  // through env), so that nothing else touches a file whose trim is not done.
  void WaitForFile(Env& env, const std::string& hostPath);
  // Waits for every step; shows what each reported, in order, up to the
  // first that failed, whose failure is then rethrown.
  void WaitForAll(Screen& screen);
  // Waits for every step; rethrows the first failure, if any, showing nothing.
  void RethrowFirstFailure();

 private:
  struct Running {
    std::string file;  // the trimmed file's host path, links resolved; "" for a bulletin
    std::future<Report> done;
    bool ended = false;
    Report report;
    std::exception_ptr failure;
  };
  void Start(std::string file, std::function<Report()> step);
  static void Collect(Running& running);

  std::vector<Running> steps_;
};

// At most this many steps run at once; the oldest is waited for first.
inline constexpr size_t kMostBackgroundSteps = 32;

}  // namespace vornix::activity
