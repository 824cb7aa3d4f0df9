// Where a file that a program replaces lands, found without a window in
// which another user can swap a link in: the path is walked one component
// at a time from open directories (openat with O_NOFOLLOW), never through a
// path resolved earlier. A symbolic link on the way, the file's own name or
// a directory above it, is followed only when it belongs to this user or to
// root; one another user made (in a world-writable directory, or in a
// directory of theirs) stops the write before anything changes. Not for use
// outside platform/.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

// The directory the file lands in, open (O_PATH) and owned by this object,
// and the file's name in it; the file may not exist yet.
class WriteTarget {
 public:
  WriteTarget() = default;
  WriteTarget(int dir, std::string name, std::string shownDir)
      : dir_(dir), name_(std::move(name)), shownDir_(std::move(shownDir)) {}
  WriteTarget(WriteTarget&& other) noexcept;
  WriteTarget& operator=(WriteTarget&& other) noexcept;
  WriteTarget(const WriteTarget&) = delete;
  WriteTarget& operator=(const WriteTarget&) = delete;
  ~WriteTarget();

  int dir() const { return dir_; }
  const std::string& name() const { return name_; }
  // The directory's path as the walk spelled it, links replaced by their
  // targets (for the name cache and reports, never to open it again).
  const std::string& shownDir() const { return shownDir_; }
  // The file's path spelled the same way.
  std::string shownPath() const;
  // Hands the directory's descriptor over; this object then holds none.
  int Release() {
    const int kept = dir_;
    dir_ = -1;
    return kept;
  }

 private:
  int dir_ = -1;
  std::string name_;
  std::string shownDir_;
};

// Walks hostPath (dosName as the program named it, for hints) to the file a
// replacing write of it lands on. Throws IoError naming hostPath: a link of
// another user on the way is access denied (5) with the link in the reason;
// a missing directory is 3, a name on the way that is no directory 3, more
// than 40 links 5.
WriteTarget ResolveWriteTarget(const std::string& hostPath, std::string_view dosName);

}  // namespace vornix
