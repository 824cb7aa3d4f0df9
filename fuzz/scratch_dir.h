// A scratch directory for fuzz targets whose reader only takes a file name:
// one per process, in $VORNIX_FUZZ_SCRATCH or else /dev/shm when there is one
// (no disk traffic), removed with everything in it when the process ends.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vornix::fuzz {

inline void RemoveTree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string_view n = e->d_name;
      if (n == "." || n == "..") continue;
      RemoveTree(path + "/" + std::string(n));
    }
    closedir(d);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

class ScratchDir {
 public:
  // The process's scratch directory, made on first use; its path ends without "/".
  static const ScratchDir& Get() {
    static ScratchDir dir;
    return dir;
  }
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Creates or replaces the file name with bytes.
  void Write(std::string_view name, const uint8_t* data, size_t size) const {
    std::string file = *this / name;
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < size) {
      ssize_t put = write(fd, data + done, size - done);
      if (put <= 0) std::abort();
      done += size_t(put);
    }
    close(fd);
  }
  void Write(std::string_view name, std::string_view bytes) const {
    Write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // The file's bytes, or nothing when it is missing.
  bool Read(std::string_view name, std::string& out) const {
    std::string file = *this / name;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(got));
    close(fd);
    return true;
  }
  bool Exists(std::string_view name) const {
    struct stat st;
    return lstat((*this / name).c_str(), &st) == 0;
  }
  void Remove(std::string_view name) const { RemoveTree(*this / name); }
  void MakeDir(std::string_view name) const { mkdir((*this / name).c_str(), 0755); }

 private:
  ScratchDir() {
    // fuzz/run.sh names a directory it clears afterwards, so a crashed run
    // leaves nothing behind.
    struct stat st;
    const char* given = std::getenv("VORNIX_FUZZ_SCRATCH");
    std::string base = given && *given                                     ? given
                       : stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm"
                                                                           : "/tmp";
    std::string pattern = base + "/vornix-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    // atexit handlers run after static objects are gone: keep a plain copy.
    static char removeAtExit[64];
    pattern.copy(removeAtExit, sizeof removeAtExit - 1);
    std::atexit([] { RemoveTree(removeAtExit); });
  }
  std::string path_;
};

}  // namespace vornix::fuzz
