#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/faults.h"
#include "platform/io_error.h"

namespace vornix {

namespace {

bool HostIsDirectory(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What stands in the way of the directories of hostPath: the first one that
// is missing or is no directory; empty when they are all there.
std::string MissingDirectoryReason(const std::string& hostPath) {
  for (size_t slash = hostPath.find('/', 1); slash != std::string::npos;
       slash = hostPath.find('/', slash + 1)) {
    const std::string dir = hostPath.substr(0, slash);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
      if (errno == ENOENT) return dir + " does not exist";
      return dir + ": " + ErrnoReason(errno);
    }
    if (!S_ISDIR(st.st_mode)) return dir + " is not a directory";
  }
  return {};
}

// ENOENT means "file not found" when the directory is there, else "path not
// found", with the directory that is missing. A drive letter that no
// VORNIX_DRIVE_X maps gets a hint.
[[noreturn]] void ThrowOpenError(int err, const std::string& hostPath, std::string_view dosName) {
  std::string hint = UnmappedDriveHint(dosName);
  if (err == ENOENT || err == ENOTDIR) {
    std::string reason = MissingDirectoryReason(hostPath);
    if (!reason.empty()) throw IoError(dos_error::kPathNotFound, hostPath, reason, hint);
  }
  throw ErrnoError(err, IoKind::kOpen, hostPath, hint);
}

}  // namespace

File File::Open(std::string_view dosName, Access access) {
  std::string path = HostPath(dosName);
  CheckFault(FaultOp::kOpen, path);
  int fd = ::open(path.c_str(), (access == Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw IoError(dos_error::kAccessDenied, path, ErrnoReason(EISDIR));
  }
  return File(fd, path);
}

File File::Create(std::string_view dosName) {
  std::string path = HostPath(dosName);
  CheckFault(FaultOp::kCreate, path);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowOpenError(errno, path, dosName);
  return File(fd, path);
}

File::File(File&& other) noexcept
    : fd_(other.fd_), position_(other.position_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    position_ = other.position_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

size_t File::Read(void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FaultOp::kRead, path_);
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, position_ + int64_t(done));
    if (got < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw ErrnoError(err, IoKind::kRead, path_);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  position_ += int64_t(done);
  return done;
}

void File::ReadExact(void* buffer, size_t n) {
  const int64_t at = position_;
  const size_t got = Read(buffer, n);
  if (got != n)
    throw IoError(dos_error::kDiskRead, path_, ShortFileReason(at, n, at + int64_t(got)));
}

void File::Write(const void* buffer, size_t n) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  CheckFault(FaultOp::kWrite, path_);
  size_t done = 0;
  auto* in = static_cast<const uint8_t*>(buffer);
  while (done < n) {
    ssize_t put = ::pwrite(fd_, in + done, n - done, position_ + int64_t(done));
    if (put < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      throw ErrnoError(err, IoKind::kWrite, path_);
    }
    if (put == 0) throw IoError(dos_error::kDiskWrite, path_);
    done += size_t(put);
  }
  position_ += int64_t(done);
}

void File::Seek(int64_t position) {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  if (position < 0) throw IoError(dos_error::kDiskRead, path_, "seek before the start of the file");
  position_ = position;
}

int64_t File::Size() const {
  if (fd_ < 0) throw IoError(dos_error::kFileNotOpen, path_);
  struct stat st;
  if (fstat(fd_, &st) != 0) throw ErrnoError(errno, IoKind::kRead, path_);
  return int64_t(st.st_size);
}

void File::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  CheckFault(FaultOp::kClose, path_);
  if (::close(fd) != 0) throw ErrnoError(errno, IoKind::kWrite, path_);
}

// ---- BufferedReader ----

BufferedReader::BufferedReader(File& file, size_t bufferSize)
    : file_(file), buffer_(bufferSize), filePos_(file.Position()) {}

bool BufferedReader::Fill() {
  file_.Seek(filePos_);
  end_ = file_.Read(buffer_.data(), buffer_.size());
  at_ = 0;
  filePos_ += int64_t(end_);
  return end_ > 0;
}

size_t BufferedReader::Read(void* out, size_t n) {
  auto* dst = static_cast<uint8_t*>(out);
  size_t done = 0;
  while (done < n) {
    if (at_ == end_ && !Fill()) break;
    size_t take = std::min(n - done, end_ - at_);
    std::memcpy(dst + done, buffer_.data() + at_, take);
    at_ += take;
    done += take;
  }
  return done;
}

void BufferedReader::Skip(size_t n) {
  size_t inBuffer = end_ - at_;
  if (n <= inBuffer) {
    at_ += n;
    return;
  }
  filePos_ += int64_t(n - inBuffer);
  at_ = end_ = 0;
}

bool BufferedReader::AtEnd() {
  return at_ == end_ && !Fill();
}

// ---- TextReader ----

TextReader::TextReader(std::string_view dosName)
    : file_(File::Open(dosName, Access::kRead)), buffer_(256 * 1024) {}

bool TextReader::Fill() {
  if (ended_) return false;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  at_ = 0;
  if (end_ == 0) ended_ = true;
  return end_ > 0;
}

bool TextReader::AtEnd() {
  if (at_ == end_ && !Fill()) return true;
  return buffer_[at_] == '\x1A';
}

std::string TextReader::ReadWholeLine() {
  std::string line;
  ReadWholeLineInto(line);
  return line;
}

void TextReader::ReadWholeLineInto(std::string& line) {
  line.clear();
  while (true) {
    if (at_ == end_ && !Fill()) break;
    const char* begin = buffer_.data() + at_;
    const char* stop = static_cast<const char*>(std::memchr(begin, '\n', end_ - at_));
    const char* z = static_cast<const char*>(
        std::memchr(begin, '\x1A', (stop ? stop : buffer_.data() + end_) - begin));
    if (z) {
      // Ctrl-Z ends the text: the line stops here and the reader stays at it.
      line.append(begin, z - begin);
      at_ = size_t(z - buffer_.data());
      break;
    }
    if (stop) {
      line.append(begin, stop - begin);
      at_ = size_t(stop - buffer_.data()) + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return;
    }
    line.append(begin, end_ - at_);
    at_ = end_;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

std::string TextReader::ReadLine(size_t capacity) {
  std::string line;
  ReadLineInto(line, capacity);
  return line;
}

void TextReader::ReadLineInto(std::string& line, size_t capacity) {
  ReadWholeLineInto(line);
  if (line.size() > capacity) line.resize(capacity);
}

// ---- TextWriter ----

TextWriter::TextWriter(std::string_view dosName) : file_(File::Create(dosName)) {
  buffer_.reserve(64 * 1024);
}

TextWriter::~TextWriter() {
  if (!file_.IsOpen()) return;
  try {
    Flush();
    file_.Close();
  } catch (const IoError&) {
    // Only reached when an error is already on its way out.
  }
}

void TextWriter::Flush() {
  if (buffer_.empty()) return;
  file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void TextWriter::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > 64 * 1024) Flush();
  if (bytes.size() > 64 * 1024) {
    file_.Write(bytes.data(), bytes.size());
    return;
  }
  buffer_.append(bytes);
}

void TextWriter::Line(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

void TextWriter::Close() {
  Flush();
  file_.Close();
}

// ---- names ----

std::optional<std::string> FindEntry(std::string_view dosName) {
  if (dosName.empty()) return std::nullopt;
  std::string path = HostPath(dosName);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool EntryExists(std::string_view dosName) {
  return FindEntry(dosName).has_value();
}

bool CanOpenForReading(std::string_view dosName) {
  if (dosName.empty()) return false;
  std::string path = HostPath(dosName);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return regular;
}

bool IsDirectory(std::string_view dosName) {
  if (dosName.empty()) return false;
  return HostIsDirectory(HostPath(dosName));
}

std::vector<std::string> ListDirectory(std::string_view dosName) {
  std::vector<std::string> names;
  std::string path = dosName.empty() ? "." : HostPath(dosName);
  DIR* d = opendir(path.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

void RenameFile(std::string_view from, std::string_view to) {
  std::string src = HostPath(from);
  std::string dst = HostPath(to);
  CheckFault(FaultOp::kRename, dst);
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) ThrowOpenError(errno, src, from);
  // Renaming a file onto itself in another letter case is a plain rename.
  if (lstat(dst.c_str(), &st) == 0 && src != dst)
    throw IoError(dos_error::kAccessDenied, dst, "exists already, and a rename never replaces");
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // The file system cannot rename without replacing: link, then unlink.
    if (::link(src.c_str(), dst.c_str()) == 0) {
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
  std::string path = HostPath(dosName);
  CheckFault(FaultOp::kErase, path);
  if (HostIsDirectory(path)) throw IoError(dos_error::kAccessDenied, path, ErrnoReason(EISDIR));
  if (::unlink(path.c_str()) != 0) ThrowOpenError(errno, path, dosName);
}

void MakeDirectories(std::string_view dosName) {
  std::string path = HostPath(dosName);
  std::string partial;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    partial = "/";
    i = 1;
  }
  while (i <= path.size()) {
    size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    partial += path.substr(i, slash - i);
    if (!partial.empty() && partial != "/" && !HostIsDirectory(partial)) {
      if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
        ThrowOpenError(errno, partial, dosName);
    }
    if (slash < path.size()) partial += '/';
    i = slash + 1;
  }
}

std::string ReadWholeFile(std::string_view dosName) {
  File f = File::Open(dosName, Access::kRead);
  std::string bytes(size_t(f.Size()), '\0');
  bytes.resize(f.Read(bytes.data(), bytes.size()));
  f.Close();
  return bytes;
}

void WriteWholeFile(std::string_view dosName, std::string_view bytes) {
  File f = File::Create(dosName);
  f.Write(bytes.data(), bytes.size());
  f.Close();
}

}  // namespace vornix
