#include "platform/config_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "common/exit_codes.h"
#include "platform/io_error.h"
#include "platform/live_file.h"
#include "platform/program_error.h"

namespace vornix {

ConfigFile ConfigFile::Open(std::string_view dosName, Access access, ConfigLock lock) {
  HostEnv host;
  return Open(host, dosName, access, lock);
}

namespace {

// The name still stands for the file open: another program
// (vornixupd) may have put a new file in its place between the open and the
// lock, after which the locked file is no longer the configuration.
bool NameStillNames(Env& env, const File& file) {
  const std::optional<FileFacts> named = env.FactsOf(file.path());
  const std::optional<FileFacts> open = env.FactsOfOpenFile(file);
  return named && open && named->id == open->id;
}

// How often the name may change under a run before it gives up on the lock.
constexpr int kLockAttempts = 10;

}  // namespace

ConfigFile ConfigFile::Open(Env& env, std::string_view dosName, Access access, ConfigLock lock) {
  for (int attempt = 1;; ++attempt) {
    std::optional<File> file;
    std::optional<IoError> denied;
    if (access == Access::kReadWrite) {
      try {
        file.emplace(env.Open(dosName, Access::kReadWrite));
      } catch (const IoError& error) {
        if (error.code() != dos_error::kAccessDenied) throw;
        denied = error;
      }
    }
    if (!file) file.emplace(env.Open(dosName, Access::kRead));

    std::optional<FileLock> held;
    if (lock == ConfigLock::kExclusive) {
      held = FileLock::TryExclusive(file->descriptor());
      if (!held) {
        const std::string holder = vornix::LockHolder(file->descriptor());
        throw ProgramError(
            kExitBusy, "The configuration file " + file->path() + " is in use by another program" +
                           (holder.empty() ? "" : " (" + holder + ")") + "; nothing was changed.");
      }
      // The lock is on the file that was opened; if the name has been given
      // to another file meanwhile, that one is the configuration now.
      if (!NameStillNames(env, *file)) {
        if (attempt < kLockAttempts) continue;
        throw ProgramError(kExitBusy, "The configuration file " + file->path() +
                                          " keeps being replaced by another program; nothing "
                                          "was changed.");
      }
    }
    const bool writable = access == Access::kReadWrite && !denied;
    ConfigFile config(std::move(*file), writable, std::move(held));
    config.denied_ = std::move(denied);
    return config;
  }
}

void ConfigFile::EnsureWritable() const {
  if (writable_) return;
  // The refusal of the open for writing, as the host gave it.
  if (denied_) throw *denied_;
  // Covers a handle opened with kRead, for which no refusal was recorded.
  throw IoError(dos_error::kAccessDenied, file_.path(), "the file could not be opened for writing");
}

std::optional<uint16_t> ConfigFile::ReadVersion() {
  uint8_t bytes[2] = {};
  file_.Seek(0);
  if (file_.Read(bytes, 2) < 2) return std::nullopt;
  // Low byte first: the bytes 0x34 0x12 give 0x1234.
  return uint16_t(bytes[0] | bytes[1] << 8);
}

ConfigRecord ConfigFile::ReadMainRecord() {
  std::array<uint8_t, kConfigRecordSize> bytes;
  file_.Seek(0);
  file_.ReadExact(bytes.data(), bytes.size());
  return ConfigRecord::Decode(bytes);
}

SearchData ConfigFile::ReadSearchData() {
  std::array<uint8_t, kSearchDataSize> bytes;
  file_.Seek(kSearchDataOffset);
  file_.ReadExact(bytes.data(), bytes.size());
  return SearchData::Decode(bytes);
}

ConfigHead ConfigFile::ReadHead() {
  std::array<uint8_t, kConfigHeadSize> bytes{};
  file_.Seek(0);
  // The byte count is ignored on purpose: the array starts as zeros, so whatever a short file
  // lacks stays zero.
  file_.Read(bytes.data(), bytes.size());
  const std::span<const uint8_t> all(bytes);
  return {ConfigRecord::Decode(all.first(kConfigRecordSize)),
          SearchData::Decode(all.subspan(kSearchDataOffset, kSearchDataSize))};
}

void ConfigFile::WriteHead(const ConfigHead& head) {
  EnsureWritable();
  const auto main = head.Main.Encode();
  const auto search = head.Search.Encode();
  std::array<uint8_t, kConfigHeadSize> bytes;
  std::copy(main.begin(), main.end(), bytes.begin());
  std::copy(search.begin(), search.end(), bytes.begin() + kSearchDataOffset);
  file_.Seek(0);
  file_.Write(bytes.data(), bytes.size());
}

bool ConfigFile::HoldsNode(int node) const {
  return NodeStatsOffset(node) < file_.Size();
}

NodeStats ConfigFile::ReadNodeBytes(int node, size_t n) {
  std::array<uint8_t, kNodeStatsSize> bytes{};
  size_t got = 0;
  if (HoldsNode(node)) {
    file_.Seek(NodeStatsOffset(node));
    got = file_.Read(bytes.data(), n);
  }
  // Decode gets only the bytes that were read, which is an empty span when the file ends before
  // the record.
  return NodeStats::Decode(std::span<const uint8_t>(bytes.data(), got));
}

NodeStats ConfigFile::ReadNode(int node) {
  return ReadNodeBytes(node, kNodeStatsSize);
}

NodeStats ConfigFile::ReadNodeStamps(int node) {
  // The two stamps lie in the record's first 8 bytes.
  return ReadNodeBytes(node, 8);
}

void ConfigFile::WriteNode(int node, const NodeStats& record) {
  EnsureWritable();
  const auto bytes = record.Encode();
  file_.Seek(NodeStatsOffset(node));
  file_.Write(bytes.data(), bytes.size());
}

void ConfigFile::ClearNode(int node) {
  EnsureWritable();
  const int64_t at = NodeStatsOffset(node);
  const int64_t end = at + int64_t(kNodeStatsSize);
  const int64_t size = file_.Size();
  // What lies past the end of the file first, the gap before the record
  // included, in one write: a write that fails there (a full disk) may have
  // put some of it down, so the file is cut back to its old length and
  // nothing of the file has changed.
  if (end > size) {
    const std::vector<uint8_t> zeros(size_t(end - size), 0);
    file_.Seek(size);
    try {
      file_.Write(zeros.data(), zeros.size());
    } catch (const IoError&) {
      while (::ftruncate(file_.descriptor(), size) != 0 && errno == EINTR) {
      }
      throw;
    }
  }
  // Then the part of the record the file held already, in place.
  if (at < size) {
    const std::vector<uint8_t> zeros(size_t(std::min(end, size) - at), 0);
    file_.Seek(at);
    file_.Write(zeros.data(), zeros.size());
  }
}

std::string ConfigFile::LockHolder() const {
  return vornix::LockHolder(file_.descriptor());
}

void ConfigFile::Close() {
  // The lock was taken on the file's descriptor, so it is given up while that descriptor is still
  // open.
  lock_.reset();
  file_.Close();
}

}  // namespace vornix
