// A node's directory for the trimming tests that run on either kind of
// files: a temporary directory of the host's, or files kept in memory
// (tests/support/memory_env.h), with the Env that reaches them.
#pragma once

#include <memory>
#include <string>

#include "generator/activity/trim/log_trimmer.h"
#include "generator/activity/trim/trim_recovery.h"
#include "platform/env.h"
#include "tests/generator/activity/trim_fixture.h"

namespace vornix::activity::trimming {

class TrimPlace {
 public:
  virtual ~TrimPlace() = default;
  // The host's or the memory's Env.
  virtual Env& env() = 0;
  virtual std::string Dir() const = 0;
  virtual void Write(const std::string& name, const std::string& bytes) = 0;
  virtual void MakeDir(const std::string& name) = 0;
  // Every entry of the directory with its bytes ("<dir>" for a directory).
  virtual DirState State() = 0;
  std::string Read(const std::string& name) { return State()[name]; }
  // Appends bytes to a file, as the BBS would.
  void Append(const std::string& name, const std::string& bytes);
  // Puts each entry of state in place ("<dir>" makes a directory).
  void Make(const DirState& state);
  TrimFiles Files() const { return TrimFilesFor(Dir() + "/ACTIVITY.001"); }
  // A trim of ACTIVITY.001 with the May cutoff through the given Env.
  TrimResult Trim(Env& through, bool backup, const TrimOptions& options) const;
};

// A host directory (inMemory false) or one in memory.
std::unique_ptr<TrimPlace> MakeTrimPlace(bool inMemory);

// The test name of each place.
inline std::string PlaceName(bool inMemory) {
  return inMemory ? "InMemory" : "OnTheHost";
}

}  // namespace vornix::activity::trimming
