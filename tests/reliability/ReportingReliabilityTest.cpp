// Game-centre records under faults and kills: a child process running the reporter is killed with
// SIGKILL at random moments and started again, while the service double answers errors, answers
// too late, closes connections mid-answer, goes down for a whole run and comes back. Every record
// the child stored must reach the service exactly once (or still be queued), and a record may be
// received again only when the answer to the request that carried it was lost.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/ServiceDouble.h"

namespace {

using servicedouble::Faults;

constexpr int kRecords = 200;
constexpr int kKilledRuns = 14;

// The reporter's request timeout in the runs the service double faults: shorter than its stalls
// (600 ms), so a stalled answer is given up on and the records go again.
constexpr std::chrono::milliseconds kFaultedRunTimeout{300};
// In the last run the service answers everything; a timeout there could only come from a machine
// busy with other work, and would make the run resend (and retry) what the service already took.
constexpr std::chrono::milliseconds kLastRunTimeout{20000};

std::unique_ptr<support::ChildProcess> StartChild(const std::filesystem::path& dir,
                                                  std::chrono::milliseconds requestTimeout) {
  return std::make_unique<support::ChildProcess>(
      std::vector<std::string>{BOMBCLEAR_REPORTING_CHILD, dir.string(), std::to_string(kRecords),
                               std::to_string(requestTimeout.count())});
}

TEST(ReportingReliabilityTest, RecordsSurviveFaultsAndKillsAndReachTheServiceOnce) {
  support::TempDir dir{"reporting-reliability"};
  auto service = servicedouble::MakeServiceDouble(dir / "double.db");
  ASSERT_TRUE(service->Start());
  std::ofstream(dir / "settings.json") << R"({"Services":{"GameCenter":")" << service->BaseUrl() << R"("}})";

  std::mt19937 random(20261224);
  struct Plan {
    Faults::Mode mode;
    int count;  // -1: the whole run (the service is down)
  };
  const Plan plans[] = {{Faults::Mode::None, 0}, {Faults::Mode::Error, 3},  {Faults::Mode::Stall, 2},
                        {Faults::Mode::Cut, 3},  {Faults::Mode::Error, -1}, {Faults::Mode::Cut, 1},
                        {Faults::Mode::Stall, 1}};
  int kills = 0, runs = 0;
  bool finished = false;
  for (int run = 0; run < kKilledRuns && !finished; ++run) {
    const Plan& plan = plans[run % std::size(plans)];
    service->faults().Set(plan.mode, plan.count, std::chrono::milliseconds(600));
    const auto child = StartChild(dir.Path(), kFaultedRunTimeout);
    ASSERT_TRUE(child->started());
    ++runs;
    const auto life = std::chrono::milliseconds(std::uniform_int_distribution<int>(80, 700)(random));
    std::this_thread::sleep_for(life);
    if (child->Signal(SIGKILL)) ++kills;
    finished = child->Wait(std::chrono::seconds(60)) == 0;
  }
  // The service comes back for good; the last run ends by itself once everything is delivered.
  service->faults().Set(Faults::Mode::None);
  if (!finished) {
    const auto child = StartChild(dir.Path(), kLastRunTimeout);
    ASSERT_TRUE(child->started());
    ++runs;
    const std::optional<int> end = child->Wait(std::chrono::seconds(90));
    if (!end) child->Kill();  // still running after the limit: -1 below
    const int status = end.value_or(-1);
    if (status != 0) {
      engine::PlayerPrefs::Open(dir / "prefs.db");
      ADD_FAILURE() << "the last run ended with " << status
                    << "; queued: " << engine::PlayerPrefs::GetString("PEL_SESSION_LOG") << ", made "
                    << engine::PlayerPrefs::GetInt("REL_NEXT");
      engine::PlayerPrefs::Close();
      return;
    }
  }

  std::set<int> intents;
  {
    std::ifstream in(dir / "intents");
    for (int k; in >> k;) EXPECT_TRUE(intents.insert(k).second) << "record " << k << " was made twice";
  }
  ASSERT_FALSE(intents.empty());

  const auto distinct = service->store().DistinctRecords();
  const auto received = service->store().ReceivedRecords();
  std::map<std::string, int> loginsByUid, validsByUid;
  std::map<std::string, int> opens, closes;
  for (const auto& record : distinct) {
    if (record.type == "login") ++loginsByUid[record.uid];
    if (record.type == "valid") ++validsByUid[record.uid];
    if (record.type == "open") ++opens[record.sid];
    if (record.type == "close") ++closes[record.sid];
  }
  for (int k : intents) {
    const bool login = k % 2 == 0;
    const std::string uid = "r" + std::to_string(login ? k : k - 1);
    EXPECT_EQ((login ? loginsByUid : validsByUid)[uid], 1) << "record " << k;
  }
  // A record stored but killed before its number was noted: at most one per kill.
  size_t unnoted = 0;
  for (const auto& [uid, n] : loginsByUid) unnoted += intents.count(std::stoi(uid.substr(1))) ? 0 : 1;
  EXPECT_LE(unnoted, static_cast<size_t>(kills));
  // A start may be killed before it opens its session, but every session that carried records was
  // opened, and every session closed was opened and closed once.
  EXPECT_LE(opens.size(), static_cast<size_t>(runs));
  for (const auto& record : distinct) {
    if (record.type == "login" || record.type == "valid") {
      EXPECT_EQ(opens.count(record.sid), 1u) << record.body;
    }
  }
  EXPECT_GE(closes.size(), 1u);
  for (const auto& [sid, n] : closes) {
    EXPECT_EQ(opens.count(sid), 1u) << sid;
    EXPECT_EQ(n, 1) << sid;
  }

  // Nothing waits in the queue of the last run.
  engine::PlayerPrefs::Open(dir / "prefs.db");
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_SESSION_LOG"), "[]");
  engine::PlayerPrefs::Close();

  // A record arrives again only after a lost answer: a stalled or cut answer to a request the
  // service acted on, or a kill while a report was under way. Each of those makes at most one
  // later report carry records again.
  const int64_t lostAnswers = service->store().RequestsWithFault("Client.Report", "stall") +
                              service->store().RequestsWithFault("Client.Report", "cut");
  const int64_t faulted = lostAnswers + service->store().RequestsWithFault("Client.Report", "error");
  const int64_t reports = static_cast<int64_t>(service->store().RequestParams("Client.Report").size());
  const int64_t resending = service->store().RequestsRepeatingRecords();
  const int64_t again = static_cast<int64_t>(received.size()) - static_cast<int64_t>(distinct.size());
  std::printf(
      "reliability: %zu records made and delivered once, %zu distinct records (%zu receipts, %lld again, "
      "in %lld reports), %d runs, %d kills, %lld reports of %lld answered with a fault (%lld lost after "
      "the service acted)\n",
      intents.size(), distinct.size(), received.size(), static_cast<long long>(again),
      static_cast<long long>(resending), runs, kills, static_cast<long long>(faulted),
      static_cast<long long>(reports), static_cast<long long>(lostAnswers));
  EXPECT_GT(faulted, 0);
  EXPECT_LE(resending, lostAnswers + kills);
}

}  // namespace
