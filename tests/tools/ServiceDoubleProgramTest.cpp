// The service double's program from its command line, as a developer or a test starts it: it prints
// the address it listens on, serves, keeps what it stored in its database across a restart, says
// what is wrong with a bad command line, and ends cleanly on SIGTERM or SIGINT, even in the middle
// of a stalled answer.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/ServiceDoubleProcess.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/DoubleStore.h"

namespace {

using support::ChildProcess;
using support::ServiceDoubleProcess;

const std::string kProgram = BOMBCLEAR_SERVICE_DOUBLE;
// A limit for what takes milliseconds on an idle machine: it only stops a test that hangs.
constexpr std::chrono::seconds kHangLimit{60};

std::string Report(const std::string& sid, int64_t time) {
  return R"({"logs":[{"type":"open","sid":")" + sid + R"(","time":)" + std::to_string(time) +
         R"(}],"time":)" + std::to_string(time) +
         R"(,"appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"desktop","pkgVersion":"3.0","udid":"dev-1","info":{}})";
}

httplib::Result PostReport(int port, const std::string& params) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(std::chrono::seconds(120));
  return client.Post("/api", httplib::Params{{"A", "Client.Report"}, {"P", params}});
}

std::string IntegrityOf(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return verdict;
}

TEST(ServiceDoubleProgramTest, ServesOnTheAddressItPrintsAndKeepsItsDatabaseAcrossAStopBySignal) {
  for (const int stop : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(stop == SIGTERM ? "SIGTERM" : "SIGINT");
    support::TempDir dir{"service-double-program"};
    const auto database = dir / "double.db";
    // A session's report, answered with the configuration set, then the stop signal.
    const auto reportThenStop = [stop](ServiceDoubleProcess& double_, const std::string& sid, int64_t time) {
      const auto answer = PostReport(double_.port(), Report(sid, time));
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->body, R"({"P":{"hbTime":0,"config":{"SupportQRCode":true}}})");
      ASSERT_TRUE(double_.process().Signal(stop));
      EXPECT_EQ(double_.process().Wait(kHangLimit), 0);
    };
    {
      ServiceDoubleProcess double_(kProgram, database);
      ASSERT_TRUE(double_.started());
      EXPECT_EQ(double_.baseUrl(), "http://127.0.0.1:" + std::to_string(double_.port()));
      httplib::Client client("127.0.0.1", double_.port());
      const auto health = client.Get("/double/health");
      ASSERT_TRUE(health);
      EXPECT_EQ(health->body, "ok");
      ASSERT_TRUE(double_.SetSetting("config", R"({"SupportQRCode":true})"));
      reportThenStop(double_, "first", 1700000000);
    }
    EXPECT_EQ(IntegrityOf(database), "ok");
    {
      // Started again on the same file: the setting still holds, and what it stores comes after
      // what it had.
      ServiceDoubleProcess double_(kProgram, database);
      ASSERT_TRUE(double_.started());
      reportThenStop(double_, "second", 1700000100);
    }
    EXPECT_EQ(IntegrityOf(database), "ok");
    servicedouble::DoubleStore store(database);
    const auto records = store.DistinctRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sid, "first");
    EXPECT_EQ(records[1].sid, "second");
    EXPECT_EQ(store.Count("requests"), 2);
  }
}

TEST(ServiceDoubleProgramTest, AStopSignalEndsAStalledAnswerAndKeepsWhatTheRequestCarried) {
  support::TempDir dir{"service-double-program"};
  const auto database = dir / "double.db";
  ServiceDoubleProcess double_(kProgram, database);
  ASSERT_TRUE(double_.started());
  // Much longer than the hang limit: the program must not wait it out.
  ASSERT_TRUE(double_.SetFault("stall", 1, 600000));
  std::thread reporter([port = double_.port()] { PostReport(port, Report("stalled", 1700000000)); });
  servicedouble::DoubleStore store(database);
  const auto end = std::chrono::steady_clock::now() + kHangLimit;
  while (store.DistinctRecords().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(store.DistinctRecords().size(), 1u);  // handled, the answer stalled

  ASSERT_TRUE(double_.process().Signal(SIGTERM));
  EXPECT_EQ(double_.process().Wait(kHangLimit), 0);
  reporter.join();
  EXPECT_EQ(IntegrityOf(database), "ok");
  EXPECT_EQ(store.DistinctRecords().at(0).sid, "stalled");
  EXPECT_EQ(store.RequestsWithFault("Client.Report", "stall"), 1);
}

TEST(ServiceDoubleProgramTest, ABadCommandLineSaysWhatIsWrongAndFails) {
  support::TempDir dir{"service-double-program"};
  ServiceDoubleProcess running(kProgram, dir / "running.db");
  ASSERT_TRUE(running.started());
  const std::string takenPort = std::to_string(running.port());
  struct Case {
    std::vector<std::string> args;
    std::string said;
    int status;
  };
  const Case cases[] = {
      {{"--port"}, "bombclear-service-double: --port needs a value", 2},
      {{"--port", "http"},
       "bombclear-service-double: --port needs a port number from 0 to 65535, not \"http\"",
       2},
      {{"--port", "65536"}, "--port needs a port number from 0 to 65535, not \"65536\"", 2},
      {{"--port", "-1"}, "--port needs a port number from 0 to 65535, not \"-1\"", 2},
      {{"--port", ""}, "--port needs a port number from 0 to 65535, not \"\"", 2},
      {{"--db"}, "--db needs a value", 2},
      {{"--verbose"}, "bombclear-service-double: unknown option \"--verbose\"", 2},
      {{"--port", "0", "--db", (dir / "no-such-dir" / "double.db").string()}, "cannot open", 1},
      {{"--port", takenPort, "--db", (dir / "second.db").string()},
       "bombclear-service-double: cannot listen on 127.0.0.1 port " + takenPort,
       1},
  };
  int n = 0;
  for (const Case& c : cases) {
    const auto said = dir / ("said-" + std::to_string(n++) + ".txt");
    std::vector<std::string> args{kProgram};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ChildProcess program(args, {.environment = {}, .errorFile = said});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.Wait(kHangLimit), c.status) << c.said;
    const std::string text = support::ReadFile(said);
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    if (c.status == 2) {
      EXPECT_NE(text.find("usage: bombclear-service-double"), std::string::npos) << text;
    }
  }
  // Nor did any of them disturb the one running.
  httplib::Client client("127.0.0.1", running.port());
  const auto health = client.Get("/double/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, "ok");
}

}  // namespace
