#include "platform/text_reader.h"

#include <algorithm>
#include <cstring>

namespace vornix {

TextReader::TextReader(File file, size_t bufferSize)
    : file_(std::move(file)), scope_(file_.path()), buffer_(std::max<size_t>(bufferSize, 1)) {}

TextReader::TextReader(std::string_view dosName) : TextReader(File::Open(dosName, Access::kRead)) {}

bool TextReader::Fill() {
  if (ended_) return false;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  at_ = 0;
  if (end_ == 0) ended_ = true;
  if (end_ > 0 && tap_) tap_(std::string_view(buffer_.data(), end_));
  return end_ > 0;
}

bool TextReader::AtEnd() {
  if (at_ == end_ && !Fill()) return true;
  return buffer_[at_] == '\x1A';
}

std::string TextReader::ReadLine(size_t capacity) {
  std::string line;
  ReadLineInto(line, capacity);
  return line;
}

void TextReader::ReadLineInto(std::string& line, size_t capacity) {
  // One byte more than the capacity is kept: a CR there may still turn out
  // to be the line end's, which is no part of the line.
  const size_t keep = capacity + 1;
  bool overflow = false;
  line.clear();
  while (true) {
    if (at_ == end_ && !Fill()) break;
    const char* begin = buffer_.data() + at_;
    const char* stop = static_cast<const char*>(std::memchr(begin, '\n', end_ - at_));
    const char* z = static_cast<const char*>(
        std::memchr(begin, '\x1A', size_t((stop ? stop : buffer_.data() + end_) - begin)));
    const char* pieceEnd = z ? z : stop ? stop : buffer_.data() + end_;
    const size_t piece = size_t(pieceEnd - begin);
    const size_t room = keep - std::min(keep, line.size());
    line.append(begin, std::min(piece, room));
    overflow |= piece > room;
    if (z) {
      // Ctrl-Z ends the text: the line stops here and the reader stays at it.
      at_ = size_t(z - buffer_.data());
      break;
    }
    if (stop) {
      at_ = size_t(stop - buffer_.data()) + 1;
      break;
    }
    at_ = end_;
  }
  if (!overflow && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > capacity) line.resize(capacity);
}

}  // namespace vornix
