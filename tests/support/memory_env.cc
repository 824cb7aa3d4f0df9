/*
 * Keeps a whole file tree in memory for tests. One table maps paths to nodes, each a memory file
 * behind a descriptor, a second maps inode numbers to the same nodes, and a set holds the
 * directories. DOS names pass through HostPath first, while the calls that take host paths look
 * them up exactly as given. Callers read and write through fresh descriptors from Reopen, and
 * linking, renaming and erasing change only the path table. One mutex guards the tables, and it
 * must be recursive because several methods call HostPath or Read's helpers with it held.
 */
#include "tests/support/memory_env.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/io_error.h"
#include "tests/support/test_env.h"

namespace vornix::testing {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower takes only unsigned char values or EOF, so a byte such as 0xE4, negative where char
    // is signed, needs the cast.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Shared by the three calls that would hand out a File: here open files are LiveFile objects only,
// so these calls throw access denied.
[[noreturn]] void Refuse(std::string_view dosName) {
  throw IoError(dos_error::kAccessDenied, std::string(dosName), "not kept in memory");
}

}  // namespace

MemoryEnv::MemoryEnv() {
  directories_.insert("/");
}

MemoryEnv::~MemoryEnv() = default;

// Runs when the last NodePtr goes. The inode table keeps one for each node, so losing its last
// name does not close a file.
MemoryEnv::Node::~Node() {
  ::close(descriptor);
}

MemoryEnv::NodePtr MemoryEnv::Find(const std::string& hostPath) const {
  auto it = names_.find(hostPath);
  return it == names_.end() ? nullptr : it->second;
}

// Makes an empty node that has no path yet; the caller enters it in names_. The base name is only
// a label for the memory file, so equal names do not clash. The inode number is the key by which
// LinkOpenFile later gets from an open file back to its node.
MemoryEnv::NodePtr MemoryEnv::NewNode(const std::string& hostPath, mode_t mode) {
  int fd = memfd_create(BaseNameOf(hostPath).c_str(), MFD_CLOEXEC);
  if (fd < 0) throw ErrnoError(errno, IoKind::kWrite, hostPath);
  auto node = std::make_shared<Node>(fd);
  fchmod(fd, mode);
  struct stat st;
  fstat(fd, &st);
  nodes_[st.st_ino] = node;
  return node;
}

// Opening through /proc gives a new open file with its own offset and access mode, where dup would
// share both with the node's descriptor. The mode set in NewNode counts here: a 0444 file refuses
// O_RDWR unless the process may override permissions.
LiveFile MemoryEnv::Reopen(const Node& node, const std::string& hostPath, int flags) const {
  const std::string self = "/proc/self/fd/" + std::to_string(node.descriptor);
  int fd = ::open(self.c_str(), flags | O_CLOEXEC);
  if (fd < 0) throw ErrnoError(errno, IoKind::kOpen, hostPath);
  return LiveFile::Adopt(fd, hostPath);
}

// Climbs from the parent directory and stops at the first one already in the set, since a known
// directory has its parents there too. For /a/b/c.txt it adds /a/b and /a, then stops at the root.
void MemoryEnv::MakeDirectoriesOf(const std::string& hostPath) {
  for (std::string dir = DirectoryOf(hostPath); directories_.insert(dir).second;
       dir = DirectoryOf(dir)) {
  }
}

// Always builds a new node rather than overwriting the old one, so files already open on the path,
// and other names linked to it, keep the former bytes.
void MemoryEnv::Write(const std::string& hostPath, const std::string& bytes, mode_t mode) {
  std::lock_guard lock(mutex_);
  MakeDirectoriesOf(hostPath);
  NodePtr node = NewNode(hostPath, mode);
  if (::write(node->descriptor, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
    throw ErrnoError(errno, IoKind::kWrite, hostPath);
  }
  // The path is switched only once all the bytes are in, so a failed write leaves the earlier file
  // under its name.
  names_[hostPath] = node;
}

std::optional<std::string> MemoryEnv::Read(const std::string& hostPath) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(hostPath);
  if (!node) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (off_t at = 0;;) {
    // pread takes its position from at and leaves the descriptor's own offset, which Write moved
    // to the end, out of it.
    ssize_t got = ::pread(node->descriptor, buffer, sizeof buffer, at);
    if (got <= 0) break;
    bytes.append(buffer, size_t(got));
    at += got;
  }
  return bytes;
}

std::map<std::string, std::string> MemoryEnv::State(const std::string& dir) {
  std::map<std::string, std::string> state;
  for (const std::string& name : ListDirectory(dir)) {
    const std::string path = dir + "/" + name;
    std::optional<std::string> bytes = Read(path);
    // Read knows only files, so an entry without bytes is a directory; an empty file gives an
    // empty string instead.
    state[name] = bytes ? *bytes : "<dir>";
  }
  return state;
}

File MemoryEnv::Open(std::string_view dosName, Access /*access*/) {
  Refuse(dosName);
}

File MemoryEnv::Create(std::string_view dosName) {
  Refuse(dosName);
}

File MemoryEnv::CreateReplacement(std::string_view dosName, std::span<const KeptFile> /*sources*/) {
  Refuse(dosName);
}

// Both names are resolved first, so a target that exists in another letter case is replaced under
// its stored spelling.
void MemoryEnv::Rename(std::string_view from, std::string_view to) {
  ReplaceName(HostPath(from), HostPath(to));
}

void MemoryEnv::Erase(std::string_view dosName) {
  const std::string path = HostPath(dosName);
  if (!RemoveName(path)) throw IoError(dos_error::kFileNotFound, path);
}

std::optional<std::string> MemoryEnv::FindEntry(std::string_view dosName) {
  const std::string path = HostPath(dosName);
  std::lock_guard lock(mutex_);
  if (Find(path) || directories_.count(path)) return path;
  return std::nullopt;
}

bool MemoryEnv::CanOpenForReading(std::string_view dosName) {
  std::lock_guard lock(mutex_);
  return Find(HostPath(dosName)) != nullptr;
}

bool MemoryEnv::IsDirectory(std::string_view dosName) {
  std::lock_guard lock(mutex_);
  return directories_.count(HostPath(dosName)) > 0;
}

// A missing name is reported as ENOENT in the result, not thrown.
EntryInfo MemoryEnv::Describe(std::string_view dosName) {
  std::lock_guard lock(mutex_);
  EntryInfo info;
  info.hostPath = HostPath(dosName);
  if (Find(info.hostPath)) {
    info.kind = EntryInfo::Kind::kFile;
    info.regular = info.readable = true;
  } else if (directories_.count(info.hostPath)) {
    info.kind = EntryInfo::Kind::kDirectory;
    info.readable = true;
  } else {
    info.error = ENOENT;
  }
  return info;
}

std::vector<std::string> MemoryEnv::ListDirectory(std::string_view dosName) {
  std::lock_guard lock(mutex_);
  const std::string dir = HostPath(dosName);
  std::vector<std::string> entries;
  for (const auto& [path, node] : names_) {
    if (DirectoryOf(path) == dir) entries.push_back(BaseNameOf(path));
  }
  for (const std::string& path : directories_) {
    // The root can count as its own parent, so the directory being listed is left out.
    if (path != dir && DirectoryOf(path) == dir) entries.push_back(BaseNameOf(path));
  }
  // Files and directories were gathered separately; sorting merges them into one order that tests
  // can compare.
  std::sort(entries.begin(), entries.end());
  return entries;
}

void MemoryEnv::MakeDirectories(std::string_view dosName) {
  std::lock_guard lock(mutex_);
  const std::string dir = HostPath(dosName);
  // The added "/." makes the directory itself the parent, so it is created along with those above
  // it.
  MakeDirectoriesOf(dir + "/.");
}

// The name as given when it is there, else the entry of its directory that
// matches it in any letter case, as the host's resolution finds it.
std::string MemoryEnv::HostPath(std::string_view dosName) {
  std::lock_guard lock(mutex_);
  std::string path(dosName);
  if (Find(path) || directories_.count(path)) return path;
  const std::string dir = DirectoryOf(path);
  const std::string base = BaseNameOf(path);
  for (const auto& [name, node] : names_) {
    // Only the last part of a file's path may differ in case: /bbs/whoyest.bbs finds
    // /bbs/WHOYEST.BBS, but /BBS/whoyest.bbs does not. A name without a match comes back
    // unchanged, ready for creating.
    if (DirectoryOf(name) == dir && SameIgnoringCase(BaseNameOf(name), base)) return name;
  }
  return path;
}

LiveFile MemoryEnv::OpenLive(const std::string& hostPath, LiveAccess access) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(hostPath);
  if (!node) throw IoError(dos_error::kFileNotFound, hostPath);
  const int flags = access == LiveAccess::kRead     ? O_RDONLY
                    : access == LiveAccess::kAppend ? O_WRONLY | O_APPEND
                                                    : O_RDWR;
  return Reopen(*node, hostPath, flags);
}

// Refuses a path already taken by a file or directory, and one whose parent directory is not in
// the set; unlike Write, it does not make the parents.
LiveFile MemoryEnv::CreateNew(const std::string& hostPath, bool append) {
  std::lock_guard lock(mutex_);
  if (Find(hostPath) || directories_.count(hostPath)) {
    throw IoError(dos_error::kAccessDenied, hostPath);
  }
  if (!directories_.count(DirectoryOf(hostPath))) {
    throw IoError(dos_error::kPathNotFound, hostPath);
  }
  NodePtr node = NewNode(hostPath, 0600);
  names_[hostPath] = node;
  return Reopen(*node, hostPath, O_RDWR | (append ? O_APPEND : 0));
}

// Both names then share one node, so bytes written through either show under both and their inode
// is the same.
void MemoryEnv::LinkFile(const std::string& existing, const std::string& newName) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(existing);
  if (!node) throw IoError(dos_error::kFileNotFound, existing);
  if (Find(newName) || directories_.count(newName)) {
    throw IoError(dos_error::kAccessDenied, newName);
  }
  names_[newName] = node;
}

void MemoryEnv::LinkOpenFile(const LiveFile& file, const std::string& newName) {
  std::lock_guard lock(mutex_);
  auto it = nodes_.find(file.Facts().id.ino);
  // As on the host, a file no name holds any more cannot be given one.
  const bool named = it != nodes_.end() && std::any_of(names_.begin(), names_.end(), [&](auto& e) {
                       return e.second == it->second;
                     });
  if (!named) throw IoError(dos_error::kFileNotFound, newName);
  if (Find(newName) || directories_.count(newName)) {
    throw IoError(dos_error::kAccessDenied, newName);
  }
  names_[newName] = it->second;
}

// An existing file at the target loses that name, but handles open on it stay usable. A directory
// there is refused.
void MemoryEnv::ReplaceName(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(from);
  if (!node) throw IoError(dos_error::kFileNotFound, from);
  if (directories_.count(to)) throw IoError(dos_error::kAccessDenied, to);
  names_[to] = node;
  names_.erase(from);
}

bool MemoryEnv::RemoveName(const std::string& hostPath) {
  std::lock_guard lock(mutex_);
  return names_.erase(hostPath) > 0;
}

std::optional<FileFacts> MemoryEnv::FactsOf(const std::string& hostPath) {
  std::lock_guard lock(mutex_);
  // The member function of the same name hides the free one, hence the namespace in front.
  if (NodePtr node = Find(hostPath)) return vornix::FactsOfOpenFile(node->descriptor);
  if (directories_.count(hostPath)) {
    // A directory has no descriptor to ask, so only its mode is filled in and the other facts keep
    // their defaults.
    FileFacts facts;
    facts.mode = 0755;
    return facts;
  }
  return std::nullopt;
}

std::optional<std::string> MemoryEnv::ResolvedPath(const std::string& hostPath) {
  std::lock_guard lock(mutex_);
  if (Find(hostPath) || directories_.count(hostPath)) return hostPath;
  return std::nullopt;
}

std::optional<FileFacts> MemoryEnv::FactsOfOpenFile(const File& file) {
  return vornix::FactsOfOpenFile(file.descriptor());
}

// A fixed time keeps results that carry the date the same on every run.
DateTime MemoryEnv::Now() {
  return kTestNow;
}

// The largest value, so no comparison with a needed size can find too little memory.
uint64_t MemoryEnv::AvailableMemory() {
  return std::numeric_limits<uint64_t>::max();
}

}  // namespace vornix::testing
