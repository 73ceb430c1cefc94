// Game-centre reporting against the local service double on 127.0.0.1.
#include "client/gamecenter/PelGameCenter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/WebForm.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/client/gamecenter/GameCenterFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"

namespace gamecentertest {
namespace {

using PelPlugin::PelGameCenter;
using servicedouble::Faults;

// The fallback is not 32 characters long and holds no valid id, so a missing session fails the id
// checks instead of crashing the test.
std::string Sid() {
  return PelGameCenter::SessionID().value_or("<none>");
}

using PelGameCenterTest = GameCenterFixture;

TEST_F(PelGameCenterTest, FirstRunOpensASessionAndTheFirstReportCarriesTheIdentity) {
  PelGameCenter::Init(identity_);
  const std::string sid = Sid();
  ASSERT_EQ(sid.size(), 32u);
  EXPECT_EQ(sid.find_first_not_of("0123456789abcdef"), std::string::npos) << sid;
  // The running session is stored as its id and its start second, joined by a comma. The malformed
  // forms of this value are covered further down.
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_SESSION_NOW"), sid + ",1700000000");
  EXPECT_EQ(StoredQueue(), R"([{"type":"open","sid":")" + sid + R"(","time":1700000000}])");

  // The clock moves between queueing and sending so that the two stamps can be told apart: the
  // record keeps 1700000000, while the report's own "time" is 1700000002.
  clock_ = 1700000002;
  ASSERT_TRUE(TickUntilRequests(1));
  // The text is compared whole, so the order of the members is fixed too. The identity members are
  // there because the batch contains the session's opening.
  EXPECT_EQ(server_->store().RequestParams("Client.Report"),
            std::vector<std::string>{R"({"logs":[{"type":"open","sid":")" + sid +
                                     R"(","time":1700000000}],"time":1700000002,)"
                                     R"("appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"desktop",)"
                                     R"("pkgVersion":"3.0","udid":"dev-1","info":{"os":"linux"}})"});
  EXPECT_EQ(StoredQueue(), "[]");
}

TEST_F(PelGameCenterTest, AccountAndValidDayAreReportedWithoutTheIdentity) {
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(TickUntilRequests(1));
  clock_ = 1700000010;
  // No frame runs between the two calls below, so both records travel in one report, each with the
  // second in which it was made.
  PelGameCenter::SetAccount("u-7", "Ann");
  clock_ = 1700000011;
  PelGameCenter::SetTodayValid();
  ASSERT_TRUE(TickUntilRequests(2));
  const std::string sid = Sid();
  // Index 1 is the second report, after the opening's. A login carries uid and name, a valid day
  // only the uid set by the login before it.
  EXPECT_EQ(server_->store().RequestParams("Client.Report").at(1),
            R"({"logs":[{"type":"login","time":1700000010,"sid":")" + sid +
                R"(","uid":"u-7","name":"Ann"},)" + R"({"type":"valid","time":1700000011,"sid":")" + sid +
                R"(","uid":"u-7"}],"time":1700000011})");
  EXPECT_EQ(PelGameCenter::CurUid().value_or(""), "u-7");
}

// Each row pauses and resumes once. Up to and including 30 seconds away the session goes on; from
// 31 it is closed and a new one opened. A clock set back opens a new session without closing the
// old one.
TEST_F(PelGameCenterTest, ResumeKeepsOrEndsTheSessionByTheTimeAway) {
  struct Case {
    const char* name;
    int64_t pausedAfter;  // seconds between the session's start and the pause
    int64_t away;         // seconds between pause and resume; negative: the clock was set back
    bool newSession;
    bool closed;
  };
  const Case cases[] = {
      {"20 seconds away", 5, 20, false, false},
      {"30 seconds away", 5, 30, false, false},
      {"31 seconds away", 5, 31, true, true},
      {"clock set back", 5, -100, true, false},
      {"back within the same second", 5, 0, false, false},
      {"paused in the second it started", 0, 10, false, false},
      {"paused in the second it started, 31 seconds away", 0, 31, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset clears the state in memory and DeleteAll the stored one. Without both, Init would
    // take up the previous row's session instead of opening one at 1700000000.
    PelGameCenter::ResetProcessState();
    engine::PlayerPrefs::DeleteAll();
    clock_ = 1700000000;
    PelGameCenter::Init(identity_);
    // The double's store lives through all rows, hence the count relative to what it already
    // holds. Waiting for the opening report also empties the queue, so that only records made by
    // the resume are left to compare.
    ASSERT_TRUE(TickUntilRequests(server_->store().Count("requests") + 1));
    const std::string first = Sid();

    const int64_t pausedAt = 1700000000 + c.pausedAfter;
    clock_ = pausedAt;
    engine::Application::SetPaused(true);
    // A pause writes the alive stamp at once, without waiting for the periodic refresh.
    EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_ALIVE"), std::to_string(pausedAt));
    clock_ = pausedAt + c.away;
    engine::Application::SetPaused(false);

    EXPECT_EQ(Sid() != first, c.newSession);
    std::string expected = "[";
    // The close is dated at the pause, not at the resume. For 31 seconds away after 5 seconds of
    // play, the close reads 1700000005 and the new opening 1700000036.
    if (c.closed)
      expected += R"({"type":"close","sid":")" + first + R"(","time":)" + std::to_string(pausedAt) + "},";
    if (c.newSession)
      expected += R"({"type":"open","sid":")" + Sid() + R"(","time":)" + std::to_string(clock_) + "}";
    if (expected.back() == ',') expected.pop_back();
    expected += "]";
    // Read before another frame runs, so no report has yet taken these records.
    EXPECT_EQ(PelGameCenter::PendingRecords()->ToString(), expected);
  }
}

TEST_F(PelGameCenterTest, TheHeartbeatFollowsTheIntervalTheServiceAnswers) {
  server_->store().SetSetting("hbTime", "60");
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(TickUntilRequests(1));
  EXPECT_EQ(PelGameCenter::HeartbeatInterval(), 60);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PEL_HB_INTERVAL"), 60);

  // Frames of one second of unscaled time, the game's time scale stopped (a paused round).
  engine::Time::SetTimeScale(0);
  auto beats = [&] { return server_->store().Count("heartbeats"); };
  // 59 seconds is one short of the interval. The five frames of zero length that follow add no
  // time but let a heartbeat sent too early reach the double, so the count of 0 really rules it
  // out. The same pattern is repeated below.
  support::EngineFixture::Tick(59, 1.0f);
  support::EngineFixture::Tick(5, 0.0f);
  EXPECT_EQ(beats(), 0);
  // This frame completes the 60 seconds.
  support::EngineFixture::Tick(1, 1.0f);
  ASSERT_TRUE(support::TickFramesUntil([&] { return beats() == 1; }));
  support::EngineFixture::Tick(59, 1.0f);
  support::EngineFixture::Tick(5, 0.0f);
  EXPECT_EQ(beats(), 1);
  support::EngineFixture::Tick(1, 1.0f);
  ASSERT_TRUE(support::TickFramesUntil([&] { return beats() == 2; }));
  EXPECT_EQ(server_->store().RequestParams("Client.Alive").back(), R"({"sessionId":")" + Sid() + R"("})");

  // Without a network no heartbeat is sent, and the time offline does not count towards the next.
  PelGameCenter::IsNetworkReachable = [] { return false; };
  // 130 seconds is more than two intervals, so a timer that went on counting offline would beat as
  // soon as the network is back. Instead another full 60 seconds, 59 + 1, is needed.
  support::EngineFixture::Tick(130, 1.0f);
  PelGameCenter::IsNetworkReachable = [] { return true; };
  support::EngineFixture::Tick(59, 1.0f);
  support::EngineFixture::Tick(5, 0.0f);
  EXPECT_EQ(beats(), 2);
  support::EngineFixture::Tick(1, 1.0f);
  ASSERT_TRUE(support::TickFramesUntil([&] { return beats() >= 3; }));
  // The wait above accepts three or more; this pins it to exactly three, so no missed beats are
  // made up.
  EXPECT_EQ(beats(), 3);

  // "hbTime" 0 turns it off.
  server_->store().SetSetting("hbTime", "0");
  // The client learns a new interval only from a report's answer, so a record is queued to cause a
  // report.
  PelGameCenter::SetTodayValid();
  ASSERT_TRUE(support::TickFramesUntil([] { return PelGameCenter::HeartbeatInterval() == 0; }));
  // Counted once the interval is 0, then compared after 300 seconds, which would have been five
  // beats at the old interval.
  const int64_t after = server_->store().Count("heartbeats");
  support::EngineFixture::Tick(300, 1.0f);
  EXPECT_EQ(server_->store().Count("heartbeats"), after);
}

// Three ways for a report to fail without a usable answer, each with the same result: the batch
// returns to the head of the queue and is sent again together with the newer records.
TEST_F(PelGameCenterTest, ATransportFailurePutsTheBatchBackAheadOfNewerRecords) {
  const struct {
    const char* name;
    Faults::Mode mode;
  } faults[] = {{"HTTP 500", Faults::Mode::Error},
                {"cut mid-answer", Faults::Mode::Cut},
                {"answer too late", Faults::Mode::Stall}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    PelGameCenter::ResetProcessState();
    engine::PlayerPrefs::DeleteAll();
    // The double goes on counting across the faults, including requests it spoils, so the waits
    // below are relative to this number.
    const int64_t requests = server_->store().Count("requests");
    PelGameCenter::RequestTimeout = std::chrono::milliseconds(300);
    // The fault covers one request, so the retry succeeds. For the stall, the 1000 ms delay must
    // stay above the 300 ms timeout, or the answer would arrive in time.
    server_->faults().Set(fault.mode, 1, std::chrono::milliseconds(1000));
    engine::LogCapture log;
    PelGameCenter::Init(identity_);
    const std::string open = R"({"type":"open","sid":")" + Sid() + R"(","time":1700000000})";
    ASSERT_TRUE(TickUntilRequests(requests + 1));
    ASSERT_FALSE(log.Errors().empty());
    // rfind with position 0 is a test for a prefix. The rest of the message depends on the kind of
    // failure and is not compared.
    EXPECT_EQ(log.Errors().front().rfind("[PelGameCenter] Report failed: ", 0), 0u) << log.Errors().front();
    EXPECT_EQ(StoredQueue(), "[" + open + "]");

    PelGameCenter::SetAccount("u", "n");
    PelGameCenter::SetTodayValid();
    const std::string login =
        R"({"type":"login","time":1700000000,"sid":")" + Sid() + R"(","uid":"u","name":"n"})";
    const std::string valid = R"({"type":"valid","time":1700000000,"sid":")" + Sid() + R"(","uid":"u"})";
    EXPECT_EQ(StoredQueue(), "[" + open + "," + login + "," + valid + "]");
    // The fixture sets the first retry delay to 0, so the resend needs no waiting time.
    ASSERT_TRUE(TickUntilRequests(requests + 2));
    const std::string resent = server_->store().RequestParams("Client.Report").back();
    // Only the start of the report is compared, up to the end of "logs". The identity follows it,
    // because the opening is in the batch again.
    EXPECT_EQ(resent.rfind(R"({"logs":[)" + open + "," + login + "," + valid + "]", 0), 0u) << resent;
    EXPECT_EQ(StoredQueue(), "[]");
  }
}

TEST_F(PelGameCenterTest, RecordsAddedWhileAFailingReportIsUnderWayAreResentAfterItsBatch) {
  PelGameCenter::RequestTimeout = std::chrono::milliseconds(300);
  // The answer takes 1000 ms against a timeout of 300 ms, which leaves a stretch in which the
  // report is under way and certain to fail.
  server_->faults().Set(Faults::Mode::Stall, 1, std::chrono::milliseconds(1000));
  PelGameCenter::Init(identity_);
  const std::string open = R"({"type":"open","sid":")" + Sid() + R"(","time":1700000000})";
  // Waits for the request to arrive at the double rather than for a number of frames, so the
  // records below are surely added after the batch was put together.
  ASSERT_TRUE(support::TickFramesUntil([&] { return server_->store().Count("requests") == 1; }));
  ASSERT_TRUE(PelGameCenter::ReportInFlight());
  PelGameCenter::SetAccount("u", "n");
  PelGameCenter::SetTodayValid();
  const std::string login =
      R"({"type":"login","time":1700000000,"sid":")" + Sid() + R"(","uid":"u","name":"n"})";
  const std::string valid = R"({"type":"valid","time":1700000000,"sid":")" + Sid() + R"(","uid":"u"})";
  const std::string queue = "[" + open + "," + login + "," + valid + "]";
  ASSERT_TRUE(support::TickFramesUntil([] { return !PelGameCenter::ReportInFlight(); }));
  // The queue in memory and the stored one must agree on the order: the failed batch first, then
  // what was added meanwhile.
  EXPECT_EQ(PelGameCenter::PendingRecords()->ToString(), queue);
  EXPECT_EQ(StoredQueue(), queue);
  ASSERT_TRUE(TickUntilRequests(2));
  const std::string resent = server_->store().RequestParams("Client.Report").back();
  EXPECT_EQ(resent.rfind(R"({"logs":)" + queue, 0), 0u) << resent;
  EXPECT_EQ(StoredQueue(), "[]");
}

// Offline, so that the queue stays as it is: the opening and the valid day. Five seconds away
// keeps the session, so the resume must add no record and must not load the stored queue on top of
// the one in memory.
TEST_F(PelGameCenterTest, AResumeRestoresNothingTwice) {
  PelGameCenter::IsNetworkReachable = [] { return false; };
  PelGameCenter::Init(identity_);
  PelGameCenter::SetTodayValid();
  const std::string queue = PelGameCenter::PendingRecords()->ToString();
  ASSERT_EQ(PelGameCenter::PendingRecords()->Count(), 2);
  clock_ = 1700000005;
  engine::Application::SetPaused(true);
  clock_ = 1700000010;
  engine::Application::SetPaused(false);
  EXPECT_EQ(PelGameCenter::PendingRecords()->ToString(), queue);
  EXPECT_EQ(StoredQueue(), queue);
}

TEST_F(PelGameCenterTest, AnAnswerWithoutHbTimeTurnsTheHeartbeatOff) {
  support::LocalHttpServer service;
  UseServiceAt(service.Url(""));
  service.Post("/api", support::LocalHttpServer::Reply(200, R"({"P":{"hbTime":60}})", "application/json"));
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(support::TickFramesUntil([] { return PelGameCenter::HeartbeatInterval() == 60; }));
  // The first report has to be over before the reply is replaced, so that the next report is the
  // one that gets the answer without "hbTime".
  ASSERT_TRUE(support::TickFramesUntil([] { return !PelGameCenter::ReportInFlight(); }));
  service.Post("/api", support::LocalHttpServer::Reply(200, R"({"P":{"config":{}}})", "application/json"));
  PelGameCenter::SetTodayValid();
  ASSERT_TRUE(support::TickFramesUntil([] { return PelGameCenter::HeartbeatInterval() == 0; }));
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PEL_HB_INTERVAL", -1), 0);
}

TEST_F(PelGameCenterTest, AResultThatIsNoObjectDeliversTheBatchAndChangesNothingElse) {
  support::LocalHttpServer service;
  UseServiceAt(service.Url(""));
  service.Post("/api", support::LocalHttpServer::Reply(200, R"({"P":{"hbTime":60,"config":{"a":1}}})",
                                                       "application/json"));
  int heard = 0;
  PelGameCenter::OnConfigInited.push_back([&heard](const auto&) { ++heard; });
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(support::TickFramesUntil([] { return PelGameCenter::HeartbeatInterval() == 60; }));
  ASSERT_TRUE(support::TickFramesUntil([] { return !PelGameCenter::ReportInFlight(); }));
  EXPECT_EQ(heard, 2);  // Init, then the report's answer

  // The result is valid JSON but an array. The batch still counts as delivered, while the
  // interval, the configuration and the listeners are left alone.
  service.Post("/api", support::LocalHttpServer::Reply(200, R"({"P":[true]})", "application/json"));
  PelGameCenter::SetTodayValid();
  // A correct client shows no change after this answer, so the test waits for the second request
  // and then for the end of the report.
  ASSERT_TRUE(support::TickFramesUntil([&] { return service.RequestCount("/api") == 2; }));
  ASSERT_TRUE(support::TickFramesUntil([] { return !PelGameCenter::ReportInFlight(); }));
  EXPECT_EQ(StoredQueue(), "[]");
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(PelGameCenter::HeartbeatInterval(), 60);
  EXPECT_EQ(PelGameCenter::Config->ToString(), R"({"a":1})");
}

TEST_F(PelGameCenterTest, TheAliveStampIsStoredAfterMoreThanTenSecondsAndWhenTheReporterGoes) {
  PelGameCenter::IsNetworkReachable = [] { return false; };
  PelGameCenter::Init(identity_);
  // The refresh is timed by the frames' seconds, but the value written comes from the clock. Ten
  // frames of one second store nothing; the eleventh stores the clock's 1700000003.
  clock_ = 1700000003;
  support::EngineFixture::Tick(10, 1.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_ALIVE"), "");
  support::EngineFixture::Tick(1, 1.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_ALIVE"), "1700000003");
  // Quitting takes every object down, the persistent reporter included.
  clock_ = 1700000009;
  // No frame runs after the clock moved, so the new stamp can only come from the reporter's own
  // removal.
  engine::SceneManager::Reset();
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_ALIVE"), "1700000009");
}

TEST_F(PelGameCenterTest, ARecordLargerThanAReportsShareGoesInAReportOfItsOwn) {
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(TickUntilRequests(1));
  // A small record, then an account whose name alone is more than one report's share.
  PelGameCenter::IsNetworkReachable = [] { return false; };
  // Both records are queued while offline, so they are waiting together when the network returns
  // and could share a report if size did not matter.
  PelGameCenter::SetTodayValid();
  PelGameCenter::SetAccount("u-long", std::string(6500, 'n'));
  PelGameCenter::IsNetworkReachable = [] { return true; };
  // Both conditions are needed: between two reports none is in flight, but records are still
  // waiting.
  ASSERT_TRUE(support::TickFramesUntil(
      [] { return !PelGameCenter::ReportInFlight() && PelGameCenter::PendingRecords()->Count() == 0; }));
  const auto received = server_->store().ReceivedRecords();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1].type, "valid");
  EXPECT_EQ(received[2].uid, "u-long");
  // One report each for the opening, the valid day and the oversized login: the small record is
  // not held back and the large one is not stuck.
  EXPECT_EQ(server_->store().RequestParams("Client.Report").size(), 3u);
  EXPECT_EQ(StoredQueue(), "[]");
}

TEST_F(PelGameCenterTest, AQueueThatGrewOfflineIsDeliveredInOrderInReportsOfABoundedSize) {
  // 150 logins queue up while there is no network: some 20 KB of form text, more than the double
  // (like many services) takes in one post.
  PelGameCenter::IsNetworkReachable = [] { return false; };
  PelGameCenter::Init(identity_);
  for (int k = 0; k < 150; ++k)
    PelGameCenter::SetAccount("u-" + std::to_string(k), "Player " + std::to_string(k));
  support::EngineFixture::Tick(3, 1.0f);
  // Frames alone must not send anything while the network is away.
  EXPECT_EQ(server_->store().Count("requests"), 0);

  PelGameCenter::IsNetworkReachable = [] { return true; };
  ASSERT_TRUE(support::TickFramesUntil(
      [] { return !PelGameCenter::ReportInFlight() && PelGameCenter::PendingRecords()->Count() == 0; }));
  EXPECT_EQ(StoredQueue(), "[]");
  const auto received = server_->store().ReceivedRecords();
  // The opening and 150 logins. A lost record makes the count smaller, a resent one larger.
  ASSERT_EQ(received.size(), 151u);  // each record once
  EXPECT_EQ(received.front().type, "open");
  for (int k = 0; k < 150; ++k) {
    // The + 1 skips the opening at the front.
    EXPECT_EQ(received[static_cast<size_t>(k) + 1].uid, "u-" + std::to_string(k)) << "in arrival order";
  }
  const auto reports = server_->store().RequestParams("Client.Report");
  // Two posts of 8192 bytes hold 16384, less than the roughly 20 KB queued, so at least three are
  // needed.
  EXPECT_GE(reports.size(), 3u);
  for (size_t i = 0; i < reports.size(); ++i) {
    // The bound applies to the encoded text, which is longer than the JSON: each quotation mark,
    // for instance, becomes the three characters %22.
    EXPECT_LE(engine::WebForm::EncodeComponent(reports[i]).size(), 8192u) << reports[i];
    // Only the batch with the session's opening carries the identity.
    EXPECT_EQ(reports[i].find(R"("appId")") != std::string::npos, i == 0) << reports[i];
  }
  // As many requests as reports: nothing else was posted meanwhile.
  EXPECT_EQ(server_->store().Count("requests"), static_cast<int64_t>(reports.size()));
}

// Unlike a transport failure, an error answered by the service itself ends the batch: it is not
// put back and not sent again.
TEST_F(PelGameCenterTest, AServiceErrorDropsTheBatchAndKeepsTheConfiguration) {
  server_->store().SetSetting("config", R"({"SupportFeedback":false})");
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(TickUntilRequests(1));
  EXPECT_EQ(PelGameCenter::Config->ToString(), R"({"SupportFeedback":false})");

  // The service's setting changes before the rejected report, so a client that took a
  // configuration from that exchange would show true below.
  server_->store().SetSetting("config", R"({"SupportFeedback":true})");
  server_->faults().Set(Faults::Mode::Reject, 1);
  engine::LogCapture log;
  PelGameCenter::SetTodayValid();
  ASSERT_TRUE(TickUntilRequests(2));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"[PelGameCenter] Report error: service double: fault \"reject\""});
  EXPECT_EQ(PelGameCenter::Config->ToString(), R"({"SupportFeedback":false})");
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_CONFIG"), R"({"SupportFeedback":false})");
  EXPECT_EQ(StoredQueue(), "[]");
  // Thirty seconds is ample for a retry, since the fixture's delay is 0; the count must stay at 2.
  support::EngineFixture::Tick(30, 1.0f);
  EXPECT_EQ(server_->store().Count("requests"), 2);
}

TEST_F(PelGameCenterTest, WithoutAnAppIdTheOpeningBatchIsNeverSent) {
  // Has to be emptied before Init, which queues the opening that needs the id.
  identity_->appId = "";
  engine::LogCapture log;
  PelGameCenter::Init(identity_);
  support::EngineFixture::Tick(30, 1.0f);
  PelGameCenter::SetTodayValid();
  support::EngineFixture::Tick(30, 1.0f);
  EXPECT_EQ(server_->store().Count("requests"), 0);
  // One error in all, although the frames go on and a second record arrives: the failure is not
  // logged again on each attempt.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"[PelGameCenter] Report failed: AppID is null"});
  // The opening and the valid day both stay stored. The later record is not sent ahead of the
  // opening either.
  EXPECT_EQ(PelPlugin::Data::Json::JToken::Parse(StoredQueue())->Count(), 2);
}

TEST_F(PelGameCenterTest, RecordsAddedWhileAReportIsInFlightAreAllThatStaysStored) {
  // The 300 ms stall is well within the fixture's timeout of 2000 ms, so this report is slow but
  // succeeds.
  server_->faults().Set(Faults::Mode::Stall, 1, std::chrono::milliseconds(300));
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(support::TickFramesUntil([&] { return server_->store().Count("requests") == 1; }));
  ASSERT_TRUE(PelGameCenter::ReportInFlight());
  PelGameCenter::SetTodayValid();
  const std::string valid = R"({"type":"valid","time":1700000000,"sid":")" + Sid() + R"(","uid":""})";
  // While the report is under way its batch is still in the stored queue, so a process that ended
  // now would find it again at the next start. The uid is empty because no account has been set.
  EXPECT_EQ(StoredQueue(), R"([{"type":"open","sid":")" + Sid() + R"(","time":1700000000},)" + valid + "]");
  ASSERT_TRUE(support::TickFramesUntil([] { return !PelGameCenter::ReportInFlight(); }));
  EXPECT_EQ(server_->store().Count("records"), 1);
  // Delivery removes the batch alone; the record added meanwhile stays for the next report.
  EXPECT_EQ(StoredQueue(), "[" + valid + "]");
}

TEST_F(PelGameCenterTest, ANewProcessRestoresTheQueueTheSessionAndTheConfiguration) {
  server_->store().SetSetting("config", R"({"SupportShare":false})");
  server_->store().SetSetting("hbTime", "45");
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(TickUntilRequests(1));
  const std::string sid = Sid();
  // Offline from here, so that the login is still queued when the process ends.
  PelGameCenter::IsNetworkReachable = [] { return false; };
  PelGameCenter::SetAccount("u-1", "none");
  support::EngineFixture::Tick(12, 1.0f);  // the alive stamp is refreshed after ten seconds
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_ALIVE"), "1700000000");

  // The process dies; a new one starts 20 seconds later.
  PelGameCenter::ResetProcessState();
  // Twenty seconds after the alive stamp, within the 30 that keep a session: the same id goes on,
  // and the restored queue holds neither a close nor a new opening.
  clock_ = 1700000020;
  std::vector<std::string> heard;
  // Registered after the reset and before Init, so the first notification heard is the one Init
  // makes from the stored configuration, with no network.
  PelGameCenter::OnConfigInited.push_back([&](const auto& config) { heard.push_back(config->ToString()); });
  PelGameCenter::Init(identity_);
  EXPECT_EQ(Sid(), sid);
  EXPECT_EQ(PelGameCenter::HeartbeatInterval(), 45);
  EXPECT_EQ(heard, std::vector<std::string>{R"({"SupportShare":false})"});
  EXPECT_EQ(PelGameCenter::PendingRecords()->ToString(),
            R"([{"type":"login","time":1700000000,"sid":")" + sid + R"(","uid":"u-1","name":"none"}])");

  PelGameCenter::IsNetworkReachable = [] { return true; };
  ASSERT_TRUE(TickUntilRequests(2));
  EXPECT_EQ(heard.size(), 2u);
  // The opening from the first process and the login from the second, neither of them delivered
  // twice.
  EXPECT_EQ(server_->store().Count("records"), 2);
}

TEST_F(PelGameCenterTest, StoredValuesThatDoNotParseStartAfresh) {
  // A cut-off queue, a configuration that is not JSON, and a well-formed session whose alive stamp
  // is no number. The session is given up without a close record, and the queue starts again with
  // just the new opening.
  engine::PlayerPrefs::SetString("PEL_SESSION_LOG", "[{\"type\":\"open\"");
  engine::PlayerPrefs::SetString("PEL_CONFIG", "not json");
  engine::PlayerPrefs::SetString("PEL_SESSION_NOW", "abc,1699999990");
  engine::PlayerPrefs::SetString("PEL_ALIVE", "yesterday");
  PelGameCenter::Init(identity_);
  EXPECT_NE(Sid(), "abc");
  EXPECT_EQ(PelGameCenter::Config->ToString(), "{}");
  EXPECT_EQ(PelGameCenter::PendingRecords()->ToString(),
            R"([{"type":"open","sid":")" + Sid() + R"(","time":1700000000}])");

  // A stored session without an id (or without a start) is none: a new one opens, nothing closes.
  for (const char* stored : {",1699999990", "abc", "abc,", "abc,soon"}) {
    SCOPED_TRACE(stored);
    PelGameCenter::ResetProcessState();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString("PEL_SESSION_NOW", stored);
    // The stamp is only five seconds old, so the time away cannot be what ends the session; the
    // form of the stored value alone decides. The four forms lack the id, the comma and start, the
    // start, and a numeric start.
    engine::PlayerPrefs::SetString("PEL_ALIVE", "1699999995");
    PelGameCenter::Init(identity_);
    EXPECT_EQ(Sid().size(), 32u);
    EXPECT_EQ(PelGameCenter::PendingRecords()->ToString(),
              R"([{"type":"open","sid":")" + Sid() + R"(","time":1700000000}])");
  }
}

TEST_F(PelGameCenterTest, FeedbackBadgeIsTrueOnlyWhenTheServiceSaysSo) {
  PelGameCenter::Init(identity_);
  PelGameCenter::SetAccount("u-9", "none");
  const struct {
    const char* name;
    const char* redPoint;
    Faults::Mode fault;
    bool expected;
  } cases[] = {
      {"badge", "true", Faults::Mode::None, true},
      {"no badge", "false", Faults::Mode::None, false},
      {"not a bool", "\"yes\"", Faults::Mode::None, false},
      {"transport error", "true", Faults::Mode::Error, false},
      {"service error", "true", Faults::Mode::Reject, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->store().SetSetting("redPoint", c.redPoint);
    server_->faults().Set(c.fault, 1);
    // An optional tells "not called yet" from "called with false". The wait ends only when the
    // callback has run, which it must do after an error as well.
    std::optional<bool> answer;
    PelGameCenter::CheckFeedbackRedPoint("ignored", [&](bool shown) { answer = shown; });
    ASSERT_TRUE(support::TickFramesUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.expected);
    // Clears a fault that was not used up, so that it cannot spill into the next row.
    server_->faults().Set(Faults::Mode::None);
  }
  // The uid sent is that of the current account, u-9, not the "ignored" argument given to the
  // call.
  EXPECT_EQ(server_->store().RequestParams("Feedback.RedPoint").front(),
            R"({"appId":"AB2F883C48205D7FD2A46B70C338A082","udid":"dev-1","uid":"u-9"})");
}

TEST_F(PelGameCenterTest, AddressesOfTheFeedbackPageAndTheUpdateCheck) {
  UseServiceAt("https://gc.example.test");
  PelGameCenter::IsNetworkReachable = [] { return false; };
  PelGameCenter::Init(identity_);
  // The account name contains characters with a meaning in a URL. Unescaped, & would begin another
  // parameter and # would cut the address short; they become %26 and %23, and the space becomes +.
  PelGameCenter::SetAccount("a&b c#d", "none");
  EXPECT_EQ(
      PelGameCenter::FeedBackURL(),
      "https://gc.example.test/feedback?appId=AB2F883C48205D7FD2A46B70C338A082&udid=dev-1&uid=a%26b+c%23d");
  EXPECT_EQ(PelGameCenter::CheckUpdateURL(), "https://gc.example.test/api/update/check");
}

TEST_F(PelGameCenterTest, TheEnvelopeTellsTransportAndServiceErrorsFromResults) {
  support::LocalHttpServer service;
  UseServiceAt(service.Url(""));
  // In the answer, E carries the service's error and P the result. E counts only when it is text:
  // the row with E of 5 still delivers P. A missing P arrives as a JSON null, whose text is
  // "null", whereas after an error there is no result at all, shown as "".
  struct Case {
    const char* name;
    int status;
    const char* body;
    std::optional<std::string> error;  // transport error, exactly
    std::optional<std::string> serviceError;
    const char* result;  // the result's text; "" when there is none
  };
  const Case cases[] = {
      {"result", 200, R"({"P":{"a":[1,2]}})", std::nullopt, std::nullopt, R"({"a":[1,2]})"},
      {"no result", 200, R"({"Q":1})", std::nullopt, std::nullopt, "null"},
      {"service error", 200, R"({"E":"bad appId","P":1})", std::nullopt, std::string("bad appId"), ""},
      {"error that is no text", 200, R"({"E":5,"P":true})", std::nullopt, std::nullopt, "True"},
      {"not an object", 200, R"([1,2])", std::nullopt, std::string("Response format error!"), ""},
      {"not JSON", 200, "<html>", std::nullopt, std::string("Response format error!"), ""},
      {"HTTP error", 503, "down", std::string("HTTP/1.1 503 Service Unavailable"), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the reply for the same path, so each row gets its own answer from one running
    // server.
    service.Post("/api", support::LocalHttpServer::Reply(c.status, c.body, "application/json"));
    bool called = false;
    std::optional<std::string> error, serviceError;
    std::string result;
    auto p = PelPlugin::Data::Json::JObject::OptParse(R"({"k":"v & w"})");
    PelGameCenter::RequestAPI("Test.Action", p, [&](const auto& e, const auto& s, const auto& r) {
      called = true;
      error = e;
      serviceError = s;
      result = r ? r->ToString() : "";
    });
    ASSERT_TRUE(support::TickFramesUntil([&] { return called; }));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(serviceError, c.serviceError);
    EXPECT_EQ(result, c.result);
  }
  const auto sent = service.requests().back();
  // The call goes out as a form with the action in A and the JSON parameters in P. The ampersand
  // inside the value has to be %26, or it would end the field.
  EXPECT_EQ(sent.body, "A=Test.Action&P=%7B%22k%22%3A%22v+%26+w%22%7D");
}

TEST_F(PelGameCenterTest, WithoutAnAddressNothingIsSentAndRecordsStayQueued) {
  // An empty address in the settings makes the API call end with an error of its own, and the
  // opening record remains in the queue.
  UseServiceAt("");
  std::optional<std::string> error;
  PelGameCenter::CheckFeedbackRedPoint("u", [](bool) {});
  PelGameCenter::RequestAPI("Order.GetList", PelPlugin::Data::Json::JObject::OptParse("{}"),
                            [&](const auto& e, const auto&, const auto&) { error = e; });
  PelGameCenter::Init(identity_);
  support::EngineFixture::Tick(5, 1.0f);
  EXPECT_EQ(error, std::optional<std::string>("No game-centre address in the build settings"));
  EXPECT_EQ(server_->store().Count("requests"), 0);
  EXPECT_EQ(PelPlugin::Data::Json::JToken::Parse(StoredQueue())->Count(), 1);
}

TEST_F(PelGameCenterTest, AFailedReportWaitsLongerEachTimeUntilTheServiceComesBack) {
  // The first wait is 2 seconds and doubles with the next failure. The two faults below therefore
  // give waits of 2 and 4 seconds, and the third attempt succeeds.
  PelGameCenter::RetryFirstSeconds = 2;
  server_->faults().Set(Faults::Mode::Error, 2);
  engine::LogCapture log;
  PelGameCenter::Init(identity_);
  ASSERT_TRUE(TickUntilRequests(1));
  support::EngineFixture::Tick(1, 1.9f);
  EXPECT_FALSE(PelGameCenter::ReportInFlight());
  support::EngineFixture::Tick(5, 0.0f);
  EXPECT_EQ(server_->store().Count("requests"), 1);  // still waiting out the first 2 s
  // 1.9 + 0.2 passes the 2 seconds, so this frame starts the second attempt.
  support::EngineFixture::Tick(1, 0.2f);
  EXPECT_TRUE(PelGameCenter::ReportInFlight());
  ASSERT_TRUE(TickUntilRequests(2));
  support::EngineFixture::Tick(1, 3.9f);  // the second failure waits 4 s
  EXPECT_FALSE(PelGameCenter::ReportInFlight());
  support::EngineFixture::Tick(5, 0.0f);
  EXPECT_EQ(server_->store().Count("requests"), 2);
  // 3.9 + 0.2 passes the 4 seconds of the second wait.
  support::EngineFixture::Tick(1, 0.2f);
  EXPECT_TRUE(PelGameCenter::ReportInFlight());
  ASSERT_TRUE(TickUntilRequests(3));
  // Three attempts, one stored record: the failed ones left nothing behind at the double.
  EXPECT_EQ(server_->store().Count("records"), 1);
  EXPECT_EQ(StoredQueue(), "[]");
  EXPECT_EQ(log.Errors().size(), 2u);

  // The delivered report started the waits over: the next failure waits 2 s again.
  server_->faults().Set(Faults::Mode::Error, 1);
  PelGameCenter::SetTodayValid();
  ASSERT_TRUE(TickUntilRequests(4));
  // If the waits had not started over, the next would be longer than 2 seconds and the report
  // would not be under way after 2.1.
  support::EngineFixture::Tick(1, 1.9f);
  EXPECT_FALSE(PelGameCenter::ReportInFlight());
  support::EngineFixture::Tick(1, 0.2f);
  EXPECT_TRUE(PelGameCenter::ReportInFlight());
  ASSERT_TRUE(TickUntilRequests(5));
  EXPECT_EQ(StoredQueue(), "[]");
}

}  // namespace
}  // namespace gamecentertest
