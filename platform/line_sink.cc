/*
 * Cuts text into lines at CR LF, for sinks and for reading a StringSink back.
 */
#include "platform/line_sink.h"

namespace vornix {

void LineSink::PutLines(std::string_view cp437) {
  while (!cp437.empty()) {
    const size_t end = cp437.find("\r\n");
    Put(cp437.substr(0, end));
    // With "A\r\nB" the second pass finds no CR LF, puts "B" and empties the view.
    cp437.remove_prefix(end == std::string_view::npos ? cp437.size() : end + 2);
  }
}

std::vector<std::string> StringSink::lines() const {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text_.size()) {
    const size_t end = text_.find("\r\n", at);
    out.push_back(text_.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

}  // namespace vornix
