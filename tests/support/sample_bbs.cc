/*
 * Makes a sample BBS, reads and replaces parts of it, and runs the vornix program on it. The
 * constructor fills the temporary directory, and the other methods work on the files there. A test
 * can plant known bulletins, run the program and compare what Take returns before and after.
 */
#include "tests/support/sample_bbs.h"

#include <filesystem>
#include <stdexcept>

#include "common/text.h"
#include "platform/env.h"
#include "platform/io_error.h"
#include "tools/sample/make_sample.h"

namespace vornix::testing {

namespace fs = std::filesystem;

void WriteSampleBbs(const std::string& dir, const SampleSize& s, const DateTime& now) {
  sample::SampleOptions options;
  options.nodes = s.nodes;
  options.users = s.users;
  options.files = s.files;
  options.areas = s.areas;
  options.days = s.days;
  options.callsPerNode = s.callsPerNode;
  options.seed = s.seed;
  HostEnv host;
  sample::MakeSampleBbs(host, options, dir, now);
}

SampleBbs::SampleBbs(const SampleSize& s) : size(s) {
  // The programs run on the host clock: the calls lead up to now.
  DateTime now = HostEnv().Now();
  now.Second = 0;
  WriteSampleBbs(Root(), s, now);
}

ConfigRecord SampleBbs::Config() const {
  std::string bytes = dir.Read("VORNIXNT.CFG");
  // Only the main record at the front is decoded; the file must hold at least kConfigRecordSize
  // bytes.
  return ConfigRecord::Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), kConfigRecordSize));
}

void SampleBbs::SetConfig(const ConfigRecord& config) const {
  std::string bytes = dir.Read("VORNIXNT.CFG");
  auto record = config.Encode();
  bytes.replace(0, kConfigRecordSize, std::string(record.begin(), record.end()));
  dir.Write("VORNIXNT.CFG", bytes);
}

Snapshot SampleBbs::Take() const {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // The symlink test is needed because is_regular_file follows a link to its target.
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), dir.path()).string();
    files[name] = dir.Read(name);
  }
  return files;
}

std::vector<std::string> SampleBbs::BulletinNames() const {
  ConfigRecord c = Config();
  std::vector<std::string> paths = {c.TopUpDnPath.str(), c.TopCallsPath.str(), c.BirthdayPath.str(),
                                    c.WhoYestPath.str(), c.FileListPath.str(), c.TopFilesPath.str(),
                                    c.BarChartPath.str()};
  std::string stem = c.NodeBulletinDir.str() + c.BulletinPrefix.str();
  // Both ends count: with 2 nodes the names end in 000.BBS, 001.BBS and 002.BBS.
  for (int n = 0; n <= size.nodes; ++n) paths.push_back(stem + PadLeft(n, 3, '0') + ".BBS");
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    // Paths outside the sample's directory are dropped. The rest lose the root, because dir.Write
    // and dir.Read put it in front again: "/tmp/a/B/C.BBS" under "/tmp/a/" becomes "B/C.BBS".
    if (path.compare(0, Root().size(), Root()) == 0) names.push_back(path.substr(Root().size()));
  }
  return names;
}

void SampleBbs::PlantPreviousBulletins() const {
  for (const std::string& name : BulletinNames()) dir.Write(name, kPrevious);
}

LimitedResult SampleBbs::RunVornix(const RunLimits& limits) const {
  return RunLimited("vornix", {}, dir.path(), limits);
}

std::string ErrorLine(int code, std::string_view hostPath, std::string_view reason) {
  return FormatIoError(IoError(code, std::string(hostPath), std::string(reason))) + "\n";
}

bool SanitizerReported(const std::string& err) {
  // The search is case-sensitive, so the "Runtime error" that starts the program's own error lines
  // does not match.
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error:") != std::string::npos;
}

}  // namespace vornix::testing
