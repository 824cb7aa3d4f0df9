#include "platform/text_reader.h"

#include <cstring>

namespace vornix {

TextReader::TextReader(File file) : file_(std::move(file)), buffer_(256 * 1024) {}

TextReader::TextReader(std::string_view dosName) : TextReader(File::Open(dosName, Access::kRead)) {}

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

}  // namespace vornix
