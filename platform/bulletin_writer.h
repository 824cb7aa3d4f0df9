// The system's one way of writing an output file whole: every bulletin, the
// run's JSON report, the web pages of vornixview and every file the sample
// maker writes. The bytes go through a 64 KB buffer into a temporary file
// beside the file, which reaches the disk and then replaces the file in one
// step when the writer is closed. A run stopped by an error, a full disk, a
// kill or a crash leaves yesterday's file as it was, and a reader (the BBS, a
// web server) sees the old file or the new one, never a part of either. A
// name spelled in another letter case than the file on disk replaces that
// file; a symbolic link is followed (see File::CreateReplacement).
#pragma once

#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/file.h"
#include "platform/line_sink.h"

namespace vornix {

class BulletinWriter final : public LineSink {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;

  // Starts the bulletin dosName; fails as creating the file would (3 for a
  // missing directory, 5 for a directory of that name or no permission).
  BulletinWriter(Env& env, std::string_view dosName);
  BulletinWriter(const BulletinWriter&) = delete;
  BulletinWriter& operator=(const BulletinWriter&) = delete;
  // Without Close(): the bulletin stays as it was, the temporary file goes.
  ~BulletinWriter() = default;

  // Bytes as they are (the caller ends its lines).
  void Write(std::string_view bytes);
  // Writes what is left and puts the bulletin in place; reports a failure,
  // after which the previous bulletin is still there.
  void Close();
  // The bulletin's host path.
  const std::string& path() const { return file_.path(); }

 protected:
  void Put(std::string_view cp437) override;
  void PutLines(std::string_view cp437) override { Write(cp437); }

 private:
  void Flush();
  File file_;
  std::string buffer_;
};

// Writes the bulletin dosName whole: fill(sink) gives its lines.
template <typename Fill>
void WriteBulletin(Env& env, std::string_view dosName, Fill&& fill) {
  BulletinWriter out(env, dosName);
  fill(static_cast<LineSink&>(out));
  out.Close();
}

// Writes bytes as the file dosName, whole (a web page, a JSON document).
inline void WriteWholeBulletin(Env& env, std::string_view dosName, std::string_view bytes) {
  BulletinWriter out(env, dosName);
  out.Write(bytes);
  out.Close();
}

}  // namespace vornix
