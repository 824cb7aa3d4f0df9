// The file whose bytes are being read and worked through, so that a stop for
// lack of memory can say where it happened: a reader holds a scope while it
// reads, and RunMain's report of an out-of-memory stop names the innermost.
#pragma once

#include <string>
#include <string_view>

namespace vornix {

class ReadingScope {
 public:
  explicit ReadingScope(std::string hostPath);
  ~ReadingScope();
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  std::string path_;
  const ReadingScope* outer_;
  friend const std::string* FileBeingRead();
};

// The innermost scope's host path on this thread; nullptr while no file is
// being read.
const std::string* FileBeingRead();

// Where memory ran out, kept for the report made after the reader is gone:
// the calling thread's innermost scope (RunMain's new-handler calls this),
// or a given host path (a file read on another thread, whose failure is
// reported on this one). Nothing is allocated: the path goes into a fixed
// buffer. FileWhereMemoryRanOut is "" until then.
void NoteMemoryRanOut();
void NoteMemoryRanOutIn(std::string_view hostPath);
const char* FileWhereMemoryRanOut();
void ForgetWhereMemoryRanOut();

}  // namespace vornix
