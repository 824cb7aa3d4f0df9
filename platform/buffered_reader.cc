/*
 * Serves sequential reads from a buffer that Fill reloads once at_ reaches end_. filePos_ is the
 * file offset just behind the buffered bytes, so Skip can move it without touching the file.
 */
#include "platform/buffered_reader.h"

#include <algorithm>
#include <cstring>

namespace vornix {

BufferedReader::BufferedReader(File& file, size_t bufferSize)
    : file_(file), scope_(file.path()), buffer_(bufferSize), filePos_(file.position()) {}

bool BufferedReader::Fill() {
  // Needed because Skip changes filePos_ without seeking.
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
  // With 10 bytes buffered, Skip(25) moves filePos_ on by 15 and empties the buffer.
  filePos_ += int64_t(n - inBuffer);
  at_ = end_ = 0;
}

bool BufferedReader::AtEnd() {
  return at_ == end_ && !Fill();
}

}  // namespace vornix
