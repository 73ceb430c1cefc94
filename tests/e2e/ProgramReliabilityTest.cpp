// The game's records under faults and kills, in the game's own program against the service
// double's program: the game plays a round to its end (a mine dug), again and again on one data
// directory, and is killed with SIGKILL at random moments while the double answers errors, stalls
// its answers past the game's life, cuts its answers halfway or refuses reports. Every "open",
// "close", "login" and "valid" record the game made must reach the service, or still be queued, or
// have been carried by a report the service refused (which the game drops, as a refusal would only
// come again); a record may arrive twice only after an answer was lost. The player signed in as a
// visitor in the first game, so every later start signs in by itself as well.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"
#include "tests/e2e/ProgramFixture.h"
#include "tools/service-double/OpenPlatformStore.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Data::Json::JArray;
using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;

constexpr int kKilledRuns = 16;
constexpr const char* kRecordLog = "[PelGameCenter] Record queued: ";

// From the difficulty list: the first level, a first dig, then (with the seed 7) a mine, within
// three seconds of play, so neither a revive offer nor an interstitial follows; then the round-end
// dialog stays while the game runs on.
std::string RoundScript() {
  std::string script = "tap 270 210\nwait 0.3\ntap 295 407\nwait 0.3\ntap 93 205\nwait 1.5\n";
  for (int i = 0; i < 20; ++i) script += "wait 3600\n";
  return script;
}

class ProgramReliabilityTest : public ProgramFixture {
 protected:
  // Adds every record of a queue or a batch (a JSON array text) to `into`.
  static void AddRecords(const std::string& arrayText, std::set<std::string>& into) {
    const auto records = JArray::OptParse(arrayText);
    for (const auto& record : *records) into.insert(record->ToString());
  }
  // The player comes back a minute after the game last ran: the stamps it left are made older.
  void AgeStamps(int seconds) {
    const auto alive = Stored("PEL_ALIVE");
    const auto session = Stored("PEL_SESSION_NOW");
    if (!alive || !session) return;
    const size_t comma = session->find(',');
    Store([&] {
      engine::PlayerPrefs::SetString("PEL_ALIVE", std::to_string(std::stoll(*alive) - seconds));
      engine::PlayerPrefs::SetString(
          "PEL_SESSION_NOW",
          session->substr(0, comma + 1) + std::to_string(std::stoll(session->substr(comma + 1)) - seconds));
    });
  }
  // Records carry no id: two starts in one second would set the same account at the same time in
  // the same session, and the service could not tell them apart. The next start waits for the
  // clock's next second.
  static void WaitForTheNextSecond() {
    const auto now = std::chrono::system_clock::now();
    const auto next = std::chrono::ceil<std::chrono::seconds>(now + std::chrono::milliseconds(1));
    std::this_thread::sleep_until(next);
  }
  int ValidsQueued() const {
    int n = 0;
    for (const std::string& record : LogLines(kRecordLog))
      n += record.starts_with(R"({"type":"valid")") ? 1 : 0;
    return n;
  }
  // Plays `script` (a round, at its end) in a run that is not killed, and ends it by SIGTERM once
  // everything it queued was delivered and `done` holds.
  void PlayedToTheEnd(
      const char* what, const std::string& script, const std::vector<std::string>& args = {},
      const std::function<bool()>& done = [] { return true; }) {
    const int valids = ValidsQueued();
    auto game = StartGame(script, args);
    ASSERT_TRUE(WaitUntil([&] {
      return ValidsQueued() > valids && Stored("PEL_SESSION_LOG") == "[]" && done();
    })) << what
        << ": still queued: " << Stored("PEL_SESSION_LOG").value_or("nothing stored") << "\n"
        << GameLog();
    EXPECT_EQ(EndGame(*game), 0) << what;
    WaitForTheNextSecond();
  }
};

TEST_F(ProgramReliabilityTest, EveryRecordReachesTheServiceOnceOrStaysQueuedThroughFaultsAndKills) {
  // A player who has been through the guide, with the publisher's accounts in the build.
  Store([] { engine::PlayerPrefs::SetInt("_firstGame", 1); });
  WriteSettings([](const JObjectRef& settings) {
    settings["NativeConfig"]->AsObject()->Add("UseVesk", true);
    settings["NativeConfig"]->AsObject()->Add("VeskAppID", std::string("bombclear-desktop"));
  });
  // No Secret Service: the account goes to the protected preferences, in the data directory. The
  // user centre opened after the sign-in goes nowhere.
  environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "no-bus").string());
  environment.push_back("BOMBCLEAR_URL_OPENER=true");
  // The first game, undisturbed: the player signs in as a visitor in the account dialog (the game's
  // clock keeps to the real one, which the login's timeout counts), then plays the round. This
  // leaves a session with its alive stamp, and every later start signs in by itself.
  const std::string signedIn = "[LoginOnStart] signed in: vesk account guest_";
  PlayedToTheEnd("the first game", std::string("wait 1\ntap 270 608\nwait 0.5\n") + RoundScript(),
                 {"--login", "--real-time"}, [&] { return !LogLines(signedIn).empty(); });
  if (HasFatalFailure()) return;

  struct Plan {
    const char* fault;
    int count;  // requests it lasts; -1: the whole run
  };
  const Plan plans[] = {{"error", 2}, {"stall", 1},  {"cut", 2}, {"reject", 1},
                        {"none", 0},  {"error", -1}, {"cut", 1}, {"stall", 2}};
  std::mt19937 random(20261224);
  std::set<std::string> queuedAtAKill;
  int kills = 0, runs = 1;
  for (int run = 0; run < kKilledRuns; ++run) {
    const Plan& plan = plans[run % std::size(plans)];
    // For the reports only, so that the start's other requests do not use the fault up. Stalled
    // answers come after the game's death; the double took the records meanwhile.
    ASSERT_TRUE(services->SetFault(plan.fault, plan.count, 2000, "Client.Report"));
    auto game = StartGame(RoundScript());
    ASSERT_TRUE(game->started());
    ++runs;
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 500)(random)));
    if (!game->Wait(std::chrono::milliseconds(0))) {
      game->Kill();
      ++kills;
    }
    if (const auto queue = Stored("PEL_SESSION_LOG")) AddRecords(*queue, queuedAtAKill);
    // Now and then the player stays away for a minute: the next start closes the session.
    if (run % 5 == 4) AgeStamps(60);
    WaitForTheNextSecond();
  }
  // The service comes back for good, after the player was away once more.
  ASSERT_TRUE(services->SetFault("none"));
  AgeStamps(60);
  PlayedToTheEnd("the last game", RoundScript());
  ++runs;
  if (HasFatalFailure()) return;

  // What the game made: every record its log names (written once the record was stored), and every
  // record found queued after a kill (one stored just before the kill, its log line not yet
  // written).
  std::set<std::string> made = queuedAtAKill;
  for (const std::string& record : LogLines(kRecordLog)) made.insert(record);
  std::map<std::string, int> receipts;
  for (const auto& record : received->ReceivedRecords()) ++receipts[record.body];
  std::set<std::string> refused;
  for (const std::string& params : received->RequestParams("Client.Report", "reject"))
    AddRecords(JObject::OptParse(params)["logs"]->ToString(), refused);

  std::map<std::string, int> madeByType;
  int lost = 0, refusedOnly = 0;
  for (const std::string& record : made) {
    ++madeByType[JObject::Parse(record)["type"]->OptString()];
    if (receipts.count(record) != 0) continue;
    if (refused.count(record) != 0) {
      ++refusedOnly;
      continue;
    }
    ++lost;
    ADD_FAILURE() << "lost: " << record;
  }
  for (const auto& [record, n] : receipts) EXPECT_EQ(made.count(record), 1u) << "never made: " << record;
  // The scenario made every kind: the first game's session, the closes of the sessions the player
  // left, an account at every start, a finished round.
  for (const char* type : {"open", "close", "login", "valid"}) EXPECT_GE(madeByType[type], 1) << type;
  EXPECT_EQ(Stored("PEL_SESSION_LOG"), "[]");

  // A record arrives again only after a lost answer: a stalled or cut answer to a report the
  // service acted on, or a kill while a report was under way.
  const int64_t lostAnswers = received->RequestsWithFault("Client.Report", "stall") +
                              received->RequestsWithFault("Client.Report", "cut");
  const int64_t faulted = lostAnswers + received->RequestsWithFault("Client.Report", "error") +
                          received->RequestsWithFault("Client.Report", "reject");
  const int64_t reports = static_cast<int64_t>(received->RequestParams("Client.Report").size());
  const int64_t repeating = received->RequestsRepeatingRecords();
  const servicedouble::OpenPlatformStore platform(peers / "double.db");
  const size_t automaticLogins = platform.RequestFields("/ucenter/user/login_with_username").size();
  int64_t receiptCount = 0;
  for (const auto& [record, n] : receipts) receiptCount += n;
  EXPECT_LE(repeating, lostAnswers + kills);
  EXPECT_GT(faulted, 0);
  std::printf(
      "program reliability: %d runs, %d killed; %zu records made (%d open, %d close, %d login, %d valid), "
      "%zu received, %lld receipts (%lld again, in %lld reports), %d refused with their report, %d lost, "
      "%d queued at the end; %lld of %lld reports answered with a fault (%lld answers lost after the "
      "service acted); %zu automatic logins of the visitor\n",
      runs, kills, made.size(), madeByType["open"], madeByType["close"], madeByType["login"],
      madeByType["valid"], receipts.size(), static_cast<long long>(receiptCount),
      static_cast<long long>(receiptCount - static_cast<int64_t>(receipts.size())),
      static_cast<long long>(repeating), refusedOnly, lost,
      JArray::OptParse(Stored("PEL_SESSION_LOG").value_or("[]"))->Count(), static_cast<long long>(faulted),
      static_cast<long long>(reports), static_cast<long long>(lostAnswers), automaticLogins);
}

}  // namespace
}  // namespace bombclear::e2e
