/*
 * Looks up, lists, renames, deletes and creates host entries named DOS-style. A DosNames turns the
 * name into a host path, and the system calls then work on that path. The overloads without a
 * DosNames build one for the single call, so no directory match outlives it. Code that changes an
 * entry first sets up a PathChange, whose destructor has the cache forget the affected names
 * whether the change worked or threw.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_path.h"
#include "platform/host_paths.h"
#include "platform/io_error.h"
#include "platform/live_file.h"

namespace vornix {

std::optional<std::string> FindEntry(std::string_view dosName) {
  DosNames names;
  return FindEntry(names, dosName);
}

std::optional<std::string> FindEntry(DosNames& names, std::string_view dosName) {
  if (dosName.empty()) return std::nullopt;
  std::string path = names.HostPath(dosName);
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
  // found.
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  // HostPath keeps a trailing separator, which would leave an empty last component: "/srv/bbs/" is
  // cut to "/srv/bbs" and gives "bbs". The root stays "/" and gives an empty string that is still
  // a value, so EntryExists is true for it.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool EntryExists(std::string_view dosName) {
  return FindEntry(dosName).has_value();
}

bool CanOpenForReading(std::string_view dosName) {
  DosNames names;
  return CanOpenForReading(names, dosName);
}

bool CanOpenForReading(DosNames& names, std::string_view dosName) {
  if (dosName.empty()) return false;
  std::string path = names.HostPath(dosName);
  // O_NONBLOCK: the open of a FIFO never waits for its writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  // A directory opens for reading without an error, so this check is what turns it away; FIFOs and
  // devices pass.
  bool regular = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return regular;
}

bool IsDirectory(std::string_view dosName) {
  DosNames names;
  return IsDirectory(names, dosName);
}

bool IsDirectory(DosNames& names, std::string_view dosName) {
  if (dosName.empty()) return false;
  return HostIsDirectory(names.HostPath(dosName));
}

EntryInfo DescribeEntry(std::string_view dosName) {
  DosNames names;
  return DescribeEntry(names, dosName);
}

EntryInfo DescribeEntry(DosNames& names, std::string_view dosName) {
  EntryInfo info;
  if (dosName.empty()) return info;
  info.hostPath = names.HostPath(dosName);
  struct stat st;
  // stat follows links, so a link with a missing target is described as missing here although
  // FindEntry finds it.
  if (stat(info.hostPath.c_str(), &st) != 0) {
    const int err = errno;
    info.error = err;
    info.reason =
        err == ENOENT || err == ENOTDIR ? MissingDirectoryReason(info.hostPath) : ErrnoReason(err);
    return info;
  }
  info.kind = S_ISDIR(st.st_mode) ? EntryInfo::Kind::kDirectory : EntryInfo::Kind::kFile;
  info.regular = S_ISREG(st.st_mode);
  info.readable = ::access(info.hostPath.c_str(), R_OK) == 0;
  info.writable = ::access(info.hostPath.c_str(), W_OK) == 0;
  return info;
}

std::vector<std::string> ListDirectory(std::string_view dosName) {
  DosNames names;
  return ListDirectory(names, dosName);
}

std::vector<std::string> ListDirectory(DosNames& names, std::string_view dosName) {
  std::vector<std::string> entries;
  std::string path = dosName.empty() ? "." : names.HostPath(dosName);
  DIR* d = opendir(path.c_str());
  if (!d) return entries;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") entries.emplace_back(n);
  }
  closedir(d);
  // readdir promises no order. The sort goes by bytes, so "Zeta" comes before "alpha".
  std::sort(entries.begin(), entries.end());
  return entries;
}

void RenameFile(std::string_view from, std::string_view to) {
  DosNames names;
  RenameFile(names, from, to);
}

void RenameFile(DosNames& names, std::string_view from, std::string_view to) {
  std::string src = names.HostPath(from);
  std::string dst = names.HostPath(to);
  // Set up before the first exit, so that both names are forgotten on each return and throw below.
  const PathChange change(&names, src, dst);
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) ThrowOpenError(errno, src, from);
  // A name in another letter case finds the file itself: as under DOS, that
  // rename leaves the file as it is, under its name.
  if (src == dst) return;
  // Gives the usual case its own message; a target that appears after this test is still refused
  // by RENAME_NOREPLACE.
  if (lstat(dst.c_str(), &st) == 0)
    throw IoError(dos_error::kAccessDenied, dst, "exists already, and a rename never replaces");
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // The file system cannot rename without replacing: link, then unlink.
    if (::link(src.c_str(), dst.c_str()) == 0) {
      // link fails when the target exists, which keeps the no-replace rule. If the old name cannot
      // be removed, the new one is taken away again, so that the file does not stay under two
      // names.
      if (::unlink(src.c_str()) == 0) return;
      err = errno;
      ::unlink(dst.c_str());
    } else {
      err = errno;
    }
  }
  if (err == ENOENT) ThrowOpenError(err, dst, to);
  throw ErrnoError(err, IoKind::kOther, err == EEXIST ? dst : src);
}

void EraseFile(std::string_view dosName) {
  DosNames names;
  EraseFile(names, dosName);
}

void EraseFile(DosNames& names, std::string_view dosName) {
  std::string path = names.HostPath(dosName);
  const PathChange change(&names, path);
  if (HostIsDirectory(path)) throw IoError(dos_error::kAccessDenied, path, ErrnoReason(EISDIR));
  if (::unlink(path.c_str()) != 0) ThrowOpenError(errno, path, dosName);
}

void SyncDirectoryOf(std::string_view dosName) {
  DosNames names;
  SyncDirectoryOf(names, dosName);
}

void SyncDirectoryOf(DosNames& names, std::string_view dosName) {
  const std::string dir = DirectoryOf(names.HostPath(dosName));
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void MakeDirectories(std::string_view dosName) {
  DosNames names;
  MakeDirectories(names, dosName);
}

void MakeDirectories(DosNames& names, std::string_view dosName) {
  std::string path = names.HostPath(dosName);
  std::string partial;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    partial = "/";
    i = 1;
  }
  // Each turn adds one component: for "/srv/new" partial starts as "/", becomes "/srv" and then
  // "/srv/new", where i passes the size and the loop ends.
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    partial += path.substr(i, slash - i);
    if (!partial.empty() && partial != "/" && !HostIsDirectory(partial)) {
      const PathChange change(&names, partial);
      // EEXIST is let through because another program may have made the directory since the test
      // above.
      if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
        ThrowOpenError(errno, partial, dosName);
    }
    if (slash < path.size()) partial += '/';
    i = slash + 1;
  }
}

}  // namespace vornix
