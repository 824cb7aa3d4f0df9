// Text written into a file through a buffer, in place (the trimmed logs).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace vornix {

// Text output into a file, written through a 64 KB buffer; Line() ends each
// line with CR LF. Bulletins use BulletinWriter, which writes them whole.
class TextWriter {
 public:
  // Writes into file, from its position on.
  explicit TextWriter(File file);
  explicit TextWriter(std::string_view dosName);
  ~TextWriter();
  void Write(std::string_view bytes);
  void Line(std::string_view bytes = {});
  // Flushes and closes; reports a failure. Call it before the writer goes.
  void Close();
  const std::string& path() const { return file_.path(); }

 private:
  void Flush();
  File file_;
  std::string buffer_;
};

}  // namespace vornix
