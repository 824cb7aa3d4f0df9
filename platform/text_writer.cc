/*
 * Gathers text in buffer_ and hands it to file_ when the next piece would pass 64 KB, on Close or
 * on destruction.
 */
#include "platform/text_writer.h"

#include "platform/io_error.h"

namespace vornix {

TextWriter::TextWriter(File file) : file_(std::move(file)) {
  buffer_.reserve(64 * 1024);
}

TextWriter::TextWriter(std::string_view dosName) : TextWriter(File::Create(dosName)) {}

TextWriter::~TextWriter() {
  if (!file_.IsOpen()) return;
  // Close lets a write error reach the caller; here it is swallowed, since a destructor must not
  // throw.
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
  // The flush above has already run for such a piece, so the bytes stay in order.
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

}  // namespace vornix
