/*
 * Gathers output in a buffer that never holds more than kBufferSize bytes and writes it out when
 * the next piece would not fit.
 */
#include "platform/bulletin_writer.h"

namespace vornix {

BulletinWriter::BulletinWriter(Env& env, std::string_view dosName)
    : file_(env.CreateReplacement(dosName)) {
  buffer_.reserve(kBufferSize);
}

void BulletinWriter::Flush() {
  if (buffer_.empty()) return;
  file_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void BulletinWriter::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  // Too big for even an empty buffer, so it goes straight to the file; the Flush above has already
  // written the earlier bytes, which keeps the order.
  if (bytes.size() > kBufferSize) {
    file_.Write(bytes.data(), bytes.size());
    return;
  }
  buffer_.append(bytes);
}

void BulletinWriter::Put(std::string_view cp437) {
  // One append for the text and its line end while the buffer has room.
  if (buffer_.size() + cp437.size() + 2 <= kBufferSize) {
    buffer_.append(cp437);
    buffer_.append("\r\n");
    return;
  }
  Write(cp437);
  Write("\r\n");
}

void BulletinWriter::Close() {
  Flush();
  file_.Close();
}

}  // namespace vornix
