// Sessions of the game's program as the game centre sees them, with the service double as a process
// of its own: a start reports its session ("open") with the game's identity and the account set at
// start ("login"); a start within 30 seconds of the last goes on with that session; a start after
// the game has been away longer closes the session the game ended ("close", at the last time it
// was alive) and opens a new one.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/json/JObject.h"
#include "tests/e2e/ProgramFixture.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Data::Json::JObject;
using servicedouble::ReceivedRecord;

class ProgramSessionTest : public ProgramFixture {
 protected:
  // Every record of that type the double received, in arrival order. The double answers every
  // report here and each run ends only once the game has heard the answers, so none comes twice;
  // two starts within a second set the same account at the same time, and only their receipts tell
  // them apart.
  std::vector<ReceivedRecord> Records(const std::string& type) const {
    std::vector<ReceivedRecord> out;
    for (const ReceivedRecord& record : received->ReceivedRecords())
      if (record.type == type) out.push_back(record);
    return out;
  }
  // At least `count` records of that type arrived, and the game heard every answer: nothing of its
  // queue waits to be sent again by the next start.
  bool Delivered(const std::string& type, size_t count) const {
    return Records(type).size() >= count && Stored("PEL_SESSION_LOG") == "[]";
  }
};

TEST_F(ProgramSessionTest, AStartReportsItsSessionAndAStartAfterMoreThanThirtySecondsAwayClosesIt) {
  auto game = StartGame();
  ASSERT_TRUE(WaitUntil([&] { return Delivered("open", 1) && Delivered("login", 1); }));
  const ReceivedRecord open = Records("open").at(0);
  const ReceivedRecord login = Records("login").at(0);
  EXPECT_EQ(open.sid.size(), 32u);
  EXPECT_EQ(Stored("PEL_SESSION_NOW"), open.sid + "," + std::to_string(open.time));
  EXPECT_EQ(login.sid, open.sid);
  EXPECT_EQ(login.name, "none");
  EXPECT_FALSE(login.uid.empty());
  // The report with the session's start names the game, its package and the device, in this order.
  const auto report = JObject::Parse(received->RequestParams("Client.Report").at(0));
  std::vector<std::string> members;
  for (const auto& member : report->Members()) members.emplace_back(member.key);
  EXPECT_EQ(members,
            (std::vector<std::string>{"logs", "time", "appId", "pkgType", "pkgVersion", "udid", "info"}));
  EXPECT_EQ(report["appId"]->OptString(), "AB2F883C48205D7FD2A46B70C338A082");
  EXPECT_EQ(report["pkgType"]->OptString(), "desktop");
  EXPECT_EQ(report["udid"]->OptString(), login.uid);
  ASSERT_EQ(EndGame(*game), 0);
  const int64_t endedAlive = std::stoll(Stored("PEL_ALIVE").value_or("0"));
  EXPECT_GE(endedAlive, open.time);

  // Back at once: the same session goes on, with the account set again.
  game = StartGame();
  ASSERT_TRUE(WaitUntil([&] { return Delivered("login", 2); }));
  ASSERT_EQ(EndGame(*game), 0);
  EXPECT_EQ(Records("open").size(), 1u);
  EXPECT_EQ(Records("login").at(1).sid, open.sid);
  EXPECT_TRUE(Records("close").empty());

  // Back after a minute away: the stamps the game left are made a minute older.
  const int64_t alive = std::stoll(Stored("PEL_ALIVE").value_or("0")) - 60;
  Store([&] {
    engine::PlayerPrefs::SetString("PEL_ALIVE", std::to_string(alive));
    engine::PlayerPrefs::SetString("PEL_SESSION_NOW", open.sid + "," + std::to_string(open.time - 60));
  });
  game = StartGame();
  ASSERT_TRUE(WaitUntil([&] { return Delivered("open", 2) && Delivered("login", 3); }));
  ASSERT_EQ(EndGame(*game), 0);
  const auto closes = Records("close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].sid, open.sid);
  EXPECT_EQ(closes[0].time, alive);
  const ReceivedRecord reopened = Records("open").at(1);
  EXPECT_NE(reopened.sid, open.sid);
  EXPECT_EQ(Records("login").at(2).sid, reopened.sid);
  // The close comes before the new session's open.
  std::vector<std::string> order;
  for (const ReceivedRecord& record : received->ReceivedRecords())
    order.push_back(record.type + " " + record.sid);
  const auto at = [&order](const std::string& entry) { return std::find(order.begin(), order.end(), entry); };
  EXPECT_LT(at("close " + open.sid), at("open " + reopened.sid));
  EXPECT_EQ(Stored("PEL_SESSION_LOG"), "[]");
}

}  // namespace
}  // namespace bombclear::e2e
