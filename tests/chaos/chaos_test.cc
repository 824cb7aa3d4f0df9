// vornix on a live BBS, as a black box: nodes append numbered calls to their
// logs while vornix runs again and again, each run killed with SIGKILL at a
// random moment or let finish, now and then two at once. Between runs every
// log, backup and the configuration must be whole; after a last clean run
// every call must be counted exactly once in the node records and still be
// in the log, or, if older than the trimming's cutoff, in a backup seen on
// the way (see watch.h for the old log a stopped trim leaves).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "tests/chaos/live_bbs.h"
#include "tests/chaos/watch.h"

namespace vornix::chaos {
namespace {

using std::chrono::steady_clock;

// A seed given in the environment is used as it stands, and strtoull turns text that is no number
// into 0, which is a fixed seed too. An unset or empty variable takes the other way: two random
// words and the clock are mixed, so that each start makes other choices.
uint64_t ChaosSeed() {
  if (const char* s = std::getenv("VORNIX_CHAOS_SEED"); s && *s)
    return std::strtoull(s, nullptr, 10);
  std::random_device device;
  return (uint64_t(device()) << 32) ^ device() ^
         uint64_t(steady_clock::now().time_since_epoch().count());
}

// Only a positive number overrides the fallback. Text that is no number reads as 0 and so falls
// back too, as does a negative value.
double ChaosSeconds(double fallback) {
  if (const char* s = std::getenv("VORNIX_CHAOS_SECONDS"); s && *s) {
    const double v = std::strtod(s, nullptr);
    if (v > 0) return v;
  }
  return fallback;
}

std::string FirstLine(const std::string& text) {
  const std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "(no output)" : line.substr(0, 200);
}

// The total comes first and the five counts follow in record order, for example "7 (1 2 0 4 0)",
// so that a finding shows which count is off.
std::string CountsText(const BaudCounts& c) {
  std::ostringstream s;
  s << Total(c) << " (" << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " " << c[4] << ")";
  return s.str();
}

// iterations and pairs count rounds, while finished, killed and refused count single runs. A round
// with two runs at once can therefore add two to the latter.
struct Tally {
  int iterations = 0, finished = 0, killed = 0, pairs = 0, refused = 0;
};

TEST(ChaosTest, EveryCallIsCountedOnceAndKeptWhileNodesWriteAndRunsAreKilled) {
  // The logs are built around one fixed run date, and the trimming cutoff follows from it. Without
  // the library the runs would see the real date and IsOld would no longer match what they trim.
  ASSERT_FALSE(FakeTimeLibrary().empty()) << "libfaketime is needed (package faketime)";
  const uint64_t seed = ChaosSeed();
  const double seconds = ChaosSeconds(40);
  SCOPED_TRACE("seed " + std::to_string(seed) + " (VORNIX_CHAOS_SEED=" + std::to_string(seed) +
               " repeats the choices)");
  std::cout << "chaos: seed " << seed << ", " << seconds << " s of runs" << std::endl;
  std::mt19937_64 rng(seed);

  // Node 1 and 3 open, append and close for each call; node 2 keeps its log
  // open; node 4 is quiet. Trimming keeps 30 days, so a writer has some
  // 43000 minutes for its calls.
  LiveBbs::Options options;
  options.nodes = 4;
  options.daysToTrim = 30;
  options.writers = {
      {1, Writer::kOpenEachCall}, {2, Writer::kHoldOpen}, {3, Writer::kOpenEachCall}};
  LiveBbs bbs(options);
  testing::TempDir capture;
  Findings findings;

  std::map<int, std::unique_ptr<WriterProcess>> writers;
  // Each writer spreads its calls over the same number of seconds as the rounds below last, so the
  // logs keep growing until about the last round.
  for (const auto& [node, kind] : options.writers) {
    writers[node] = std::make_unique<WriterProcess>(bbs, node, seconds);
  }
  Watch watch(bbs, findings, writers);

  // The order of the tests matters. A hung run is killed by Wait itself, so it is sorted out
  // first, or it would pass for a planned kill. A sanitizer report adds a finding without
  // returning, because the way the run ended is still to be judged.
  auto judge = [&](const VornixProcess& run, const std::string& label, bool pair, Tally& tally) {
    if (run.timedOut()) {
      findings.Add("a run hung", label);
      return;
    }
    if (run.err().find("Sanitizer") != std::string::npos ||
        run.err().find("runtime error:") != std::string::npos) {
      findings.Add("a sanitizer reported a fault", label + ": " + FirstLine(run.err()));
    }
    const int status = run.status();
    // Both halves are needed. Kill also marks a run that had just ended by itself, and such a run
    // has an exit status and is judged by it below. A SIGKILL the test did not send is a finding.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && run.killedByUs()) {
      ++tally.killed;
      return;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++tally.finished;
      return;
    }
    // Exit status 75 is accepted only when two runs were started together. From a single run it
    // goes on to the finding below.
    if (pair && WIFEXITED(status) && WEXITSTATUS(status) == 75) {
      ++tally.refused;
      return;
    }
    findings.Add(pair ? "a run beside another ended other than with 0 or 75"
                      : "a run that was let finish did not exit 0",
                 label + ": " + run.Outcome() + ", " + FirstLine(run.err() + run.out()));
  };

  // How long a whole run takes, learnt from the runs that finished; kills
  // fall anywhere from the start to a little past that.
  double estimate = 0.03;
  Tally tally;
  const auto deadline = steady_clock::now() + std::chrono::duration<double>(seconds);
  while (steady_clock::now() < deadline) {
    const int iteration = ++tally.iterations;
    const bool pair = rng() % 100 < 15;
    tally.pairs += pair;
    // The round's random choices are all drawn before a run starts, so that the sequence of draws
    // does not depend on how the runs behave. The kill moments still vary a little between
    // repeats, since they scale with the measured estimate.
    std::vector<std::optional<double>> killAfter;
    std::string label = "run " + std::to_string(iteration);
    for (int i = 0; i < (pair ? 2 : 1); ++i) {
      const bool kill = rng() % 100 < (pair ? 30 : 50);
      std::optional<double> at;
      // With the first estimate of 0.03 s the kill falls between 0 and 0.036 s. The part beyond
      // the estimate lets some kills hit the very end of a run or come too late.
      if (kill) at = std::uniform_real_distribution<double>(0, 1.2 * estimate)(rng);
      killAfter.push_back(at);
      label += i ? " and a second beside it" : "";
      if (at) label += " (to be killed at " + std::to_string(int(*at * 1e6)) + " us)";
    }
    std::vector<std::unique_ptr<VornixProcess>> runs;
    const auto started = steady_clock::now();
    for (size_t i = 0; i < killAfter.size(); ++i) {
      runs.push_back(std::make_unique<VornixProcess>(bbs.Root(), capture.path(), int(i)));
    }
    // A killed run still counts as waiting until Poll has reaped it, so the loop goes round at
    // least once more after a kill.
    for (bool waiting = true; waiting;) {
      waiting = false;
      const double elapsed = std::chrono::duration<double>(steady_clock::now() - started).count();
      for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i]->Poll()) continue;
        if (killAfter[i] && elapsed >= *killAfter[i]) runs[i]->Kill();
        waiting = true;
      }
      if (elapsed > 60) break;  // Wait below reports it as hung
      if (waiting) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::vector<std::string> outputs;
    std::string ended;
    for (size_t i = 0; i < runs.size(); ++i) {
      // Wait is needed for runs that Poll has already seen end, too: it is what loads the captured
      // output that judge reads next.
      runs[i]->Wait(std::chrono::seconds(60));
      judge(*runs[i], label, pair, tally);
      // Only single runs that ended by themselves teach the estimate, since a run beside another
      // may be slowed or refused. One fifth of each new time goes in: from 0.03, a run of 0.08 s
      // gives 0.024 + 0.016 = 0.04.
      if (!pair && !runs[i]->killedByUs() && WIFEXITED(runs[i]->status())) {
        estimate = 0.8 * estimate + 0.2 * runs[i]->seconds();
      }
      outputs.push_back(runs[i]->out() + runs[i]->err());
      ended += (i ? ", " : ": ") + runs[i]->Outcome();
    }
    watch.Check("after " + label + ended, true, outputs);
  }

  // Counting starts with the calls seeded into each log, the quiet node's included. Stop adds what
  // a writer appended, so the calls of node n are 1 to written[n] without a gap.
  std::map<int, int64_t> written;
  for (int n = 1; n <= bbs.Nodes(); ++n) written[n] = bbs.Plan(n).Seeded();
  for (auto& [node, writer] : writers) {
    std::string error;
    written[node] += writer->Stop(error);
    if (!error.empty()) {
      findings.Add("a writer failed", "node " + std::to_string(node) + ": " + error);
    }
  }

  // This run starts only after the writers have stopped, so nothing is appended behind it and its
  // counts can be compared exactly.
  VornixProcess last(bbs.Root(), capture.path(), 0);
  last.Wait(std::chrono::seconds(120));
  // A separate tally keeps this run out of the summary printed at the end.
  Tally ignored;
  judge(last, "the last clean run", false, ignored);
  watch.Check("after the last clean run", false, {last.out() + last.err()});

  const std::string config = ReadIfExists(bbs.ConfigPath()).value_or("");
  for (int n = 1; n <= bbs.Nodes(); ++n) {
    const std::string node = "node " + std::to_string(n);
    const BaudCounts expected = bbs.ExpectedCounts(n, written[n]);
    std::optional<BaudCounts> counted = RecordCounts(config, n);
    // A configuration too short for the record gives no value, which is unequal to any counts and
    // so is reported as "nothing".
    if (counted != expected) {
      findings.Add("the records do not count every call exactly once",
                   node + ": counted " + (counted ? CountsText(*counted) : "nothing") +
                       ", written " + CountsText(expected));
    }
    // A log that does not exist leaves inLog empty, and then each call newer than the cutoff is
    // reported as missing.
    const std::optional<std::string> log = ReadIfExists(bbs.LogPath(n));
    std::map<int64_t, int> inLog;
    if (log) {
      for (int64_t k : bbs.Parse(n, *log, false).numbers) ++inLog[k];
    }
    std::vector<int64_t> missing, twice, lostOld;
    // A call may be in the log once at most, whatever its age. A new one must be there. An old one
    // may be gone from the log, but only if one of the checks saw it in a backup.
    for (int64_t k = 1; k <= written[n]; ++k) {
      const int times = inLog.count(k) ? inLog[k] : 0;
      if (times > 1) twice.push_back(k);
      if (!bbs.IsOld(n, k)) {
        if (times == 0) missing.push_back(k);
      } else if (times == 0 && !watch.OldInBackups(n).count(k)) {
        lostOld.push_back(k);
      }
    }
    if (!missing.empty()) {
      findings.Add("calls newer than the cutoff are missing from the final log",
                   node + ": " + std::to_string(missing.size()) + " of " +
                       std::to_string(written[n]) + ", calls " + Numbers(missing));
    }
    if (!twice.empty()) {
      findings.Add("calls appear twice in the final log",
                   node + ": " + std::to_string(twice.size()) + ", calls " + Numbers(twice));
    }
    if (!lostOld.empty()) {
      findings.Add("calls older than the cutoff are in neither the log nor any backup",
                   node + ": " + std::to_string(lostOld.size()) + ", calls " + Numbers(lostOld) +
                       "; what the checks saw of it:" + watch.History(n));
    }
  }

  std::cout << "chaos: " << tally.iterations << " rounds: " << tally.finished << " runs finished, "
            << tally.killed << " killed, " << tally.pairs << " rounds with two at once ("
            << tally.refused << " refused); calls written per node:";
  for (const auto& [node, count] : written) std::cout << " " << count;
  std::cout << std::endl;
  findings.Report();
}

}  // namespace
}  // namespace vornix::chaos
