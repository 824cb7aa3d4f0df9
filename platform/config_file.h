// The configuration file, opened once by each program through this handle:
// the main record, the search data and the per-node statistics records, at the
// places config_layout.h gives. A program that changes the file holds its
// exclusive lock for as long as the handle is open, so two runs (two cron
// jobs, or vornix while vornixcfg saves) never change it at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/config_record.h"
#include "common/node_stats.h"
#include "common/search_data.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/io_error.h"

namespace vornix {

enum class ConfigLock { kNone, kExclusive };

// The file's head, main record and search data, as the editor loads them.
struct ConfigHead {
  ConfigRecord Main;
  SearchData Search;
};

class ConfigFile {
 public:
  // Opens an existing configuration file (a failure throws IoError). With
  // kReadWrite and the file read-only for this user, the file is still opened
  // for reading and the first write attempt fails as the open would have
  // (error 5), so a run that never writes records works on such a file.
  // kExclusive takes the lock without waiting; when another program holds it
  // the open throws ProgramError with kExitBusy and a line naming the file and
  // the holder. Once locked, the name must still stand for the file locked:
  // when another program has put a new file under it meanwhile (vornixupd
  // does when it ends), the new file is opened and locked instead.
  static ConfigFile Open(std::string_view dosName, Access access, ConfigLock lock);
  // The same, with the files of env.
  static ConfigFile Open(Env& env, std::string_view dosName, Access access, ConfigLock lock);

  ConfigFile(ConfigFile&&) noexcept = default;
  ConfigFile& operator=(ConfigFile&&) = delete;

  const std::string& path() const { return file_.path(); }
  int64_t Size() const { return file_.Size(); }
  // The Version word; nothing when the file is shorter than two bytes.
  std::optional<uint16_t> ReadVersion();

  // The main record, read as one unit: a shorter file is a disk read error.
  ConfigRecord ReadMainRecord();
  // The search data: a file that ends before its last byte is a disk read error.
  SearchData ReadSearchData();
  // Main record and search data as far as the file holds them; the bytes a
  // short file does not reach read as zero.
  ConfigHead ReadHead();
  // Writes the head (kConfigHeadSize bytes) in place; the file is never
  // shortened.
  void WriteHead(const ConfigHead& head);

  // The file reaches node's record (its first byte lies before the end).
  bool HoldsNode(int node) const;
  // Node's record; bytes missing at the end of the file read as 0.
  NodeStats ReadNode(int node);
  // Only SinceStamp and LastStamp of node's record (0 where missing).
  NodeStats ReadNodeStamps(int node);
  void WriteNode(int node, const NodeStats& record);
  // Makes node's record, at its place, 220 zero bytes; when the file ends
  // before it, the gap up to it is filled with zeros too, and no other byte
  // changes. Whole or not at all: a write that fails past the end (a full
  // disk) leaves the file as it was.
  void ClearNode(int node);

  // Throws the access-denied error (5) a read-write open would have given
  // when the file could only be opened for reading. Every write checks it; a
  // caller that is about to change records may check it first, so that a
  // read-only file stops the work before anything else is done.
  void EnsureWritable() const;

  // Who else holds the file's lock, as "vornix, process 1234"; empty when
  // nobody does (or it cannot be told). Takes no lock.
  std::string LockHolder() const;

  // Flushes what was written to the disk (a failure is a disk write error).
  void Sync() { file_.Sync(); }

  // Closes the file and releases the lock; reports a failed close.
  void Close();

 private:
  ConfigFile(File file, bool writable, std::optional<FileLock> lock)
      : file_(std::move(file)), writable_(writable), lock_(std::move(lock)) {}
  NodeStats ReadNodeBytes(int node, size_t n);

  File file_;
  bool writable_;
  std::optional<IoError> denied_;  // why a read-write open fell back to reading
  std::optional<FileLock> lock_;
};

}  // namespace vornix
