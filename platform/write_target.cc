#include "platform/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "platform/host_paths.h"
#include "platform/io_error.h"

namespace vornix {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// The components of a path, empty ones and "." left out.
void PushComponents(std::string_view path, std::deque<std::string>& into) {
  std::deque<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(at, slash - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = slash + 1;
  }
  into.insert(into.begin(), parts.begin(), parts.end());
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// A link is followed when this user or root made it: a link of another user
// could send the write to any file this user may write.
bool MayFollow(const struct stat& link) {
  return link.st_uid == geteuid() || link.st_uid == 0;
}

// The text of the link open as descriptor (O_PATH | O_NOFOLLOW): the very
// link whose owner was checked, even if the name has been taken meanwhile.
std::string LinkText(int descriptor, const struct stat& st) {
  std::string text(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(descriptor, "", text.data(), text.size());
    if (n < 0) return {};
    if (size_t(n) < text.size()) {
      text.resize(size_t(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// A descriptor closed when it goes.
struct Descriptor {
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(Descriptor&& other) noexcept : fd(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd >= 0) ::close(fd);
      fd = other.Release();
    }
    return *this;
  }
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    const int kept = fd;
    fd = -1;
    return kept;
  }
  int fd;
};

}  // namespace

WriteTarget::WriteTarget(WriteTarget&& other) noexcept
    : dir_(other.dir_), name_(std::move(other.name_)), shownDir_(std::move(other.shownDir_)) {
  other.dir_ = -1;
}

WriteTarget& WriteTarget::operator=(WriteTarget&& other) noexcept {
  if (this != &other) {
    if (dir_ >= 0) ::close(dir_);
    dir_ = other.dir_;
    name_ = std::move(other.name_);
    shownDir_ = std::move(other.shownDir_);
    other.dir_ = -1;
  }
  return *this;
}

WriteTarget::~WriteTarget() {
  if (dir_ >= 0) ::close(dir_);
}

std::string WriteTarget::shownPath() const {
  return Join(shownDir_, name_);
}

WriteTarget ResolveWriteTarget(const std::string& hostPath, std::string_view dosName) {
  const bool absolute = !hostPath.empty() && hostPath[0] == '/';
  std::string shown = absolute ? "/" : "";
  Descriptor dir(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) ThrowOpenError(errno, hostPath, dosName);
  std::deque<std::string> rest;
  PushComponents(hostPath, rest);
  int links = 0;
  while (!rest.empty()) {
    std::string part = std::move(rest.front());
    rest.pop_front();
    const bool last = rest.empty();
    Descriptor entry(::openat(dir.fd, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.fd < 0) {
      // A file not made yet lands under this name.
      if (errno == ENOENT && last) return WriteTarget(dir.Release(), part, shown);
      ThrowOpenError(errno, hostPath, dosName);
    }
    struct stat st;
    if (fstat(entry.fd, &st) != 0) ThrowOpenError(errno, hostPath, dosName);
    if (S_ISLNK(st.st_mode)) {
      if (!MayFollow(st)) {
        throw IoError(dos_error::kAccessDenied, hostPath,
                      Join(shown, part) + " is a symbolic link of another user (uid " +
                          std::to_string(st.st_uid) + "), never followed");
      }
      if (++links > kMostLinks) throw ErrnoError(ELOOP, IoKind::kOpen, hostPath);
      const std::string text = LinkText(entry.fd, st);
      if (text.empty()) ThrowOpenError(ENOENT, hostPath, dosName);
      if (text[0] == '/') {
        dir = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (dir.fd < 0) ThrowOpenError(errno, hostPath, dosName);
        shown = "/";
      }
      PushComponents(text, rest);
      continue;
    }
    if (last) return WriteTarget(dir.Release(), part, shown);
    if (!S_ISDIR(st.st_mode)) ThrowOpenError(ENOTDIR, hostPath, dosName);
    shown = Join(shown, part);
    dir = std::move(entry);
  }
  // The path (or the last link's text) ends in a directory, not a file.
  throw IoError(dos_error::kAccessDenied, hostPath, ErrnoReason(EISDIR));
}

}  // namespace vornix
