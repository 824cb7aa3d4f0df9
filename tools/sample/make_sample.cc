/*
 * Runs the vornixsample command from its arguments to its exit code and writes the sample BBS.
 * RunSampleCommand parses, answers help and version requests, hands a configuration-only request
 * to RunConfigOnly, and otherwise checks the time window, the directory and the path length before
 * it creates anything. MakeSampleBbs then writes one file after another through WriteFile. The
 * user file, the file list and the logs get the same seed and counts, so the callers and transfers
 * in the logs can match the records.
 */
#include "tools/sample/make_sample.h"

#include "common/config_record.h"
#include "common/program_version.h"
#include "common/text.h"
#include "platform/absolute_dir.h"
#include "platform/dos_path.h"
#include "platform/file.h"
#include "tools/sample/activity_log.h"
#include "tools/sample/bbs_files.h"
#include "tools/sample/sample_config.h"

namespace vornix::sample {

namespace {

// Counts on the scale NodeLogPlan uses and drops the seconds: 01:30 is the day's SerialDay * 1440
// + 90.
int64_t MinuteOf(const DateTime& t) {
  return SerialDay(t.Year, t.Month, t.Day) * 1440 + t.Hour * 60 + t.Minute;
}

// Close is reached only when fill returns normally; an exception from fill leaves the file to
// FileSink's destructor.
void WriteFile(Env& env, const std::string& name, auto&& fill) {
  FileSink sink(env, name);
  fill(sink);
  sink.Close();
}

// Two-digit years in the logs stand for 1981..2080.
constexpr int kFirstYear = 1981;
constexpr int kLastYear = 2079;

int Refuse(std::ostream& err, const std::string& message) {
  err << "vornixsample: " << message << "\n\n" << kSampleUsage;
  return 1;
}

int RunConfigOnly(Env& env, const ConfigOnlyOptions& options, std::ostream& out,
                  std::ostream& err) {
  std::string dir = options.bbsDir;
  // The backslash is the fallback: "C:/BBS" gains "/", while "C:\BBS" and a plain "BBS" gain "\".
  if (!EndsWithSeparator(dir)) {
    // Keep to the separator the name already uses.
    dir += dir.find('/') != std::string::npos && dir.find('\\') == std::string::npos ? '/' : '\\';
  }
  // Measured with the separator added, so a 67-character name without one becomes 68 and is
  // refused.
  if (dir.size() > 67)
    return Refuse(err, "--bbs-dir is longer than the 67 characters a path may have");
  if (env.EntryExists(options.name)) {
    return Refuse(err, options.name + " exists already; it is left as it is");
  }
  WriteFile(env, options.name, [&](Sink& s) { s.Write(FreshConfigFile(dir)); });
  out << "Fresh configuration written to " << options.name << " (BbsDir and NodeBulletinDir " << dir
      << ").\nSet it up with: vornixcfg " << options.name << "\n";
  return 0;
}

}  // namespace

std::string ActivityLogName(int node) {
  return "Activity." + PadLeft(node, 3, '0');
}

void MakeSampleBbs(Env& env, const SampleOptions& o, const std::string& bbsDir,
                   const DateTime& now) {
  env.MakeDirectories(bbsDir + kSampleBulletinDir);
  WriteFile(env, bbsDir + kDefaultConfigName,
            [&](Sink& s) { s.Write(SampleConfigFile(bbsDir, o.nodes, o.areas)); });
  WriteFile(env, bbsDir + "makewild.dat", [&](Sink& s) { s.Write(SetupRecord(bbsDir)); });
  WriteFile(env, bbsDir + "allusers.dat", [&](Sink& s) { WriteUsers(s, o.seed, o.users, now); });
  WriteFile(env, bbsDir + "allfiles.dat",
            [&](Sink& s) { WriteFiles(s, o.seed, o.files, o.areas); });
  WriteFile(env, bbsDir + "FileArea.dat", [&](Sink& s) { WriteAreas(s, o.areas); });
  // The logs differ by node number alone; the seed, the window and the counts are the same for all
  // nodes.
  for (int n = 1; n <= o.nodes; ++n) {
    NodeLogPlan plan;
    plan.seed = o.seed;
    plan.node = n;
    // WriteNodeLog requires calls <= minutes. ParseSampleCommand refuses options that break this;
    // a direct caller of MakeSampleBbs must see to it.
    plan.calls = o.CallsPerNode();
    plan.lastMinute = MinuteOf(now);
    plan.minutes = int64_t(o.days) * 1440;
    plan.users = o.users;
    plan.files = o.files;
    WriteFile(env, bbsDir + ActivityLogName(n), [&](Sink& s) { WriteNodeLog(s, plan); });
  }
}

int RunSampleCommand(Env& env, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  SampleCommand command = ParseSampleCommand(args);
  // Tested before the kind, because a failed parse still carries whatever kind was set before the
  // failure.
  if (!command.error.empty()) return Refuse(err, command.error);
  if (command.kind == SampleCommand::Kind::kHelp) {
    out << kSampleUsage;
    return 0;
  }
  if (command.kind == SampleCommand::Kind::kVersion) {
    out << VersionLine("vornixsample") << '\n';
    return 0;
  }
  if (command.kind == SampleCommand::Kind::kConfigOnly) {
    return RunConfigOnly(env, command.config, out, err);
  }

  const SampleOptions& o = command.sample;
  DateTime now = o.now ? *o.now : env.Now();
  now.Second = 0;
  int firstYear, firstMonth, firstDay;
  // The window reaches back days * 1440 minutes, so it can touch this day: with --days 1, a now of
  // 1981-01-01 12:00 opens on 1980-12-31 and is refused.
  DateOfSerialDay(SerialDay(now.Year, now.Month, now.Day) - o.days, firstYear, firstMonth,
                  firstDay);
  if (firstYear < kFirstYear || now.Year > kLastYear) {
    return Refuse(err, "the calls must fall in the years " + std::to_string(kFirstYear) + " to " +
                           std::to_string(kLastYear) + " (two-digit years in the logs)");
  }
  if (o.dir.find('\\') != std::string::npos) {
    return Refuse(err, "DIR must not contain \"\\\": it would read as a separator");
  }
  if (env.EntryExists(o.dir) && !env.IsDirectory(o.dir))
    return Refuse(err, o.dir + " is not a directory");
  if (!o.force && !env.ListDirectory(o.dir).empty()) {
    return Refuse(err, o.dir + " is not empty (add --force to write the sample files into it)");
  }
  const std::string bbsDir = AbsoluteDirectory(env, o.dir);
  // The absolute path counts, so a short relative DIR can fail too. "bulletins/" and a
  // 12-character name add 22, which leaves 45 characters for bbsDir.
  if (LongestSamplePath(bbsDir) > 67) {
    return Refuse(err, "the path of " + bbsDir + " is too long: the configuration's paths hold " +
                           "67 characters, so DIR may have at most " +
                           std::to_string(bbsDir.size() + 67 - LongestSamplePath(bbsDir)) +
                           " characters");
  }

  // The refusals are all behind us here; a file operation that fails from now on throws, and files
  // already written are not removed.
  env.MakeDirectories(bbsDir);
  MakeSampleBbs(env, o, bbsDir, now);

  out << "Sample BBS written to " << bbsDir << ":\n"
      << "  " << kDefaultConfigName << "  configuration, nodes 1 to " << o.nodes << ", areas 1 to "
      << o.areas << ", bulletins into " << bbsDir << kSampleBulletinDir << "\n"
      << "  allusers.dat  " << o.users << " users\n"
      << "  allfiles.dat  " << o.files << " file records\n"
      << "  Activity.001 to " << ActivityLogName(o.nodes) << "  " << o.CallsPerNode()
      << " calls each over " << o.days << (o.days == 1 ? " day" : " days") << " up to "
      << PadLeft(now.Year, 4, '0') << "-" << PadLeft(now.Month, 2, '0') << "-"
      << PadLeft(now.Day, 2, '0') << " " << PadLeft(now.Hour, 2, '0') << ":"
      << PadLeft(now.Minute, 2, '0') << "\n"
      << "Run the generator there: cd " << bbsDir << " && vornix\n";
  return 0;
}

}  // namespace vornix::sample
