// The names of files and directories, DOS-style (see dos_path.h): existence
// tests, directory listings, renames that never replace, erasing, making
// directories. Every failure throws IoError; the existence tests never throw.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornix {

class DosNames;

// Each function that takes a DOS-style name resolves it afresh; the same
// with a DosNames first resolves it through that (the host Env's).

// A directory search of any attribute: the name of the entry that matches
// dosName (files and directories alike), or nothing.
std::optional<std::string> FindEntry(std::string_view dosName);
std::optional<std::string> FindEntry(DosNames& names, std::string_view dosName);
bool EntryExists(std::string_view dosName);
// True when the name can be opened for reading; an empty name gives false.
bool CanOpenForReading(std::string_view dosName);
bool CanOpenForReading(DosNames& names, std::string_view dosName);
bool IsDirectory(std::string_view dosName);
bool IsDirectory(DosNames& names, std::string_view dosName);

// What the host has under a name, for reports. Throws only AmbiguousNameError.
struct EntryInfo {
  enum class Kind { kMissing, kFile, kDirectory };
  std::string hostPath;
  Kind kind = Kind::kMissing;
  // Why a missing entry is missing: "" (its directory is there, the name is
  // not), "/srv/bbs does not exist", or the host's words ("permission
  // denied": a directory on the way may not be searched).
  std::string reason;
  int error = 0;  // for a missing entry, the host's error number
  // A regular file, not a FIFO, a device or a socket (which no program
  // opens to read: their reads could wait for ever). Told by a stat alone.
  bool regular = false;
  bool readable = false;  // this user may read it (list it, for a directory)
  bool writable = false;  // this user may write it (make entries in it, for a directory)
};
// An empty name describes nothing (kMissing, no host path).
EntryInfo DescribeEntry(std::string_view dosName);
EntryInfo DescribeEntry(DosNames& names, std::string_view dosName);
// Entry names of a directory in name order ("." and ".." left out); empty when unreadable.
std::vector<std::string> ListDirectory(std::string_view dosName);
std::vector<std::string> ListDirectory(DosNames& names, std::string_view dosName);

// Renames a file, also into another directory. Like DOS it never replaces:
// a target that exists is an access-denied error (5); across file systems 17.
// A target that names the file itself (in another letter case) changes nothing.
void RenameFile(std::string_view from, std::string_view to);
void RenameFile(DosNames& names, std::string_view from, std::string_view to);
// Deletes a file.
void EraseFile(std::string_view dosName);
void EraseFile(DosNames& names, std::string_view dosName);
// Flushes the directory that holds dosName to the disk, so that a rename in
// it survives a crash; best effort, never throws.
void SyncDirectoryOf(std::string_view dosName);
void SyncDirectoryOf(DosNames& names, std::string_view dosName);
// Makes a directory with its missing parents.
void MakeDirectories(std::string_view dosName);
void MakeDirectories(DosNames& names, std::string_view dosName);
}  // namespace vornix
