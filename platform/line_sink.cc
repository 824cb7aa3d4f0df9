#include "platform/line_sink.h"

namespace vornix {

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
