// vornix_floor BYTES OUTPUT INPUT...: the read-and-write floor of a run.
//
// Reads every input once, front to back in 1 MB blocks, and writes BYTES
// bytes to OUTPUT (created or emptied) in 1 MB blocks: the least any program
// that reads those inputs and writes that much can do. bench/run.sh gives it
// the inputs of a vornix run and the number of bytes the run wrote. It uses
// the system calls directly, so that nothing but the copying is measured.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr size_t kBlock = 1 << 20;

[[noreturn]] void Fail(const char* what, const char* path) {
  std::fprintf(stderr, "vornix_floor: %s %s: %s\n", what, path, std::strerror(errno));
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t bytes = 0;
  if (argc < 3) {
    std::fprintf(stderr, "usage: vornix_floor BYTES OUTPUT INPUT...\n");
    return 2;
  }
  std::string_view count = argv[1];
  auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), bytes);
  if (error != std::errc() || end != count.data() + count.size()) {
    std::fprintf(stderr, "vornix_floor: BYTES must be a whole number (got '%s')\n", argv[1]);
    return 2;
  }

  std::vector<char> buffer(kBlock);
  uint64_t total = 0;
  for (int i = 3; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0) Fail("cannot open", argv[i]);
    for (;;) {
      ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail("cannot read", argv[i]);
      if (n == 0) break;
      total += uint64_t(n);
    }
    close(fd);
  }

  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) Fail("cannot create", argv[2]);
  for (uint64_t left = bytes; left > 0;) {
    size_t chunk = left < kBlock ? size_t(left) : kBlock;
    ssize_t n = write(out, buffer.data(), chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", argv[2]);
    left -= uint64_t(n);
  }
  if (close(out) != 0) Fail("cannot write", argv[2]);
  std::printf("read %llu bytes, wrote %llu bytes\n", static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(bytes));
  return 0;
}
