// The analytics module on a started client, and the desktop analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/analytics/AnalytcsModule.h"
#include "client/analytics/JsonLinesAnalytics.h"
#include "client/analytics/StatEvent.h"
#include "client/gamecenter/PelGameCenter.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JToken.h"
#include "foundation/storage/BuildSettings.h"
#include "screens/GameOverBoard.h"
#include "tests/client/ClientFixture.h"
#include "tests/foundation/net/TickUntil.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/ServiceDouble.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JToken;

// A file that is missing or cannot be opened gives an empty list, because the loop never runs; the
// newline that ends the last line adds no empty entry.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each line without its "time" member, which is the clock's.
std::vector<std::string> LinesWithoutTime(const std::filesystem::path& file) {
  std::vector<std::string> out;
  for (const std::string& line : ReadLines(file)) {
    JObjectRef object = JObject::Parse(line);
    // A line that does not parse, or that has no "time", fails here but is still passed on, so the
    // caller's line counts and indexes stay aligned with the file. An unparsable line goes through
    // as its raw text.
    EXPECT_TRUE(object && object->Remove("time")) << line;
    out.push_back(object ? object->ToString() : line);
  }
  return out;
}

// The game centre keeps its state in statics that outlive a test, so the fixture clears them on
// both sides: no queue, session or account reaches this test from an earlier one, or a later test
// from this one.
class AnalyticsTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    PelGameCenter::ResetProcessState();
  }
  void TearDown() override {
    PelGameCenter::ResetProcessState();
    ClientFixture::TearDown();
  }
  std::filesystem::path File() const { return dataDir / "analytics.jsonl"; }
};

TEST_F(AnalyticsTest, StartUpStartsTheSessionAndSetsTheDeviceAccountNamedNone) {
  UseRecordingPlugin().deviceId = "dev-42";
  StartInitialisedClient();
  // The whole file is compared, so these three lines, in this order, are all that a start writes.
  // The tests below rely on it: what they cause begins at index 3.
  EXPECT_EQ(LinesWithoutTime(File()),
            (std::vector<std::string>{R"({"kind":"session_start","appId":"td-app","channel":"channel"})",
                                      R"({"kind":"account","id":"dev-42"})",
                                      R"({"kind":"account_name","name":"none"})"}));
  ASSERT_TRUE(PelGameCenter::CurUid());
  EXPECT_EQ(*PelGameCenter::CurUid(), "dev-42");
  const std::string queue = PelGameCenter::PendingRecords()->ToString();
  // The searched text ends with the closing brace, so it also requires "name" to be the last
  // member of the login record.
  EXPECT_NE(queue.find(R"("uid":"dev-42","name":"none"})"), std::string::npos) << queue;
}

TEST_F(AnalyticsTest, PauseEndsAndResumeStartsTheSession) {
  StartInitialisedClient();
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  const auto lines = LinesWithoutTime(File());
  // Indexes 0 to 2 are the start-up lines; the pause and the resume add one line each.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], R"({"kind":"session_end"})");
  EXPECT_EQ(lines[4], R"({"kind":"session_start","appId":"td-app","channel":"channel"})");
}

TEST_F(AnalyticsTest, EventParametersKeepStringsAndNumbersAndSendOtherValuesAsText) {
  Client* client = StartInitialisedClient();
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: a trip through floating point would
  // give ...992 and fail the comparison. The other members cover a fraction, both booleans, an
  // array and a null. Booleans are expected as "True" and "False", the array as its JSON text, and
  // the null member is left out.
  JObjectRef param = JObject::Parse(
      R"({"name":"easy","big":9007199254740993,"ratio":0.25,"won":true,"lost":false,"cells":[1,2],"gone":null})");
  client->Analytcs->Event("开局", "a label that is not sent", param);
  // A null reference stands for an event without parameters; its line must have no "params" text
  // at all.
  client->Analytcs->Event("复活", "", JObjectRef());
  StatEvent::点击分享.Trigger(JObject::Parse(R"({"from":"menu"})"));
  const auto lines = LinesWithoutTime(File());
  // Three start-up lines and one for each of the three events; the loop below reads them from
  // lines[3 + i].
  ASSERT_EQ(lines.size(), 6u);
  struct Expected {
    const char* id;
    const char* params;  // the member's text; "" when there is none
  };
  const Expected expected[] = {
      {"开局",
       R"({"name":"easy","big":9007199254740993,"ratio":0.25,"won":"True","lost":"False","cells":"[1,2]"})"},
      {"复活", ""},
      {"点击分享", R"({"from":"menu"})"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    JObjectRef line = JObject::Parse(lines[3 + i]);
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["kind"]->OptString(), "event");
    EXPECT_EQ((*line)["id"]->OptString(), expected[i].id);
    EXPECT_EQ(line->ContainsKey("params") ? (*line)["params"]->ToString() : "", expected[i].params);
  }
}

TEST_F(AnalyticsTest, ThePredefinedEventsAreNamedByTheirIds) {
  const std::pair<const StatEvent*, const char*> events[] = {
      {&StatEvent::开局, "开局"},
      {&StatEvent::复活, "复活"},
      {&StatEvent::点击成就, "点击成就"},
      {&StatEvent::进入新手引导, "进入新手引导"},
      {&StatEvent::通过新手引导, "通过新手引导"},
      {&StatEvent::跳过新手引导, "跳过新手引导"},
      {&StatEvent::点击分享, "点击分享"},
      {&StatEvent::点击排行榜, "点击排行榜"},
  };
  for (const auto& [event, id] : events) EXPECT_EQ(event->id(), id);
  // Without a client, or before the client has made its modules, an event goes nowhere.
  StatEvent::开局.Trigger();
  // After Create the client exists but its analytics module is still null. The Trigger above ran
  // with no client, the one below runs in this state, and both must leave the file uncreated.
  ASSERT_TRUE(Client::Create());
  ASSERT_FALSE(Client::Ins->Analytcs);
  StatEvent::开局.Trigger();
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(AnalyticsTest, SetValidRecordsAValidDayForTheCurrentAccount) {
  UseRecordingPlugin().deviceId = "dev-7";
  Client* client = StartInitialisedClient();
  client->Analytcs->SetValid();
  // The start has already queued the opening and the login, so the valid day is looked for at the
  // end of the queue.
  JObjectRef last = PelGameCenter::PendingRecords()->Last()->GetObject();
  ASSERT_TRUE(last);
  EXPECT_EQ((*last)["type"]->OptString(), "valid");
  EXPECT_EQ((*last)["uid"]->OptString(), "dev-7");
  // Should there be no session, the fallback "?" is compared, so a record without a session id
  // does not pass by chance.
  EXPECT_EQ((*last)["sid"]->OptString(), PelGameCenter::SessionID().value_or("?"));
}

TEST_F(AnalyticsTest, TheRoundEndScreenRecordsAValidDay) {
  StartInitialisedClient();
  // Compared as a difference, because the start has already put records in the queue.
  const int32_t before = PelGameCenter::PendingRecords()->Count();
  bombclear::GameOverBoard::Show();  // no screen stack here: the dialog cannot show, the day counts
  ASSERT_EQ(PelGameCenter::PendingRecords()->Count(), before + 1);
  EXPECT_EQ((*PelGameCenter::PendingRecords()->Last())["type"]->OptString(), "valid");
}

TEST_F(AnalyticsTest, PackageVersionIsTheVersionCodeAndThePatchVersion) {
  Client* client = StartInitialisedClient();
  client->Config->VersionCode = 12;
  // The update manager has not been initialised in this test: its patch version reads -1.
  EXPECT_EQ(AnalytcsModule::PelGameConfig().PkgVersion(), "12.-1");
  EXPECT_EQ(AnalytcsModule::PelGameConfig().AppID(), "AB2F883C48205D7FD2A46B70C338A082");
  EXPECT_EQ(AnalytcsModule::PelGameConfig().PkgType(), "pkg");
  EXPECT_EQ(AnalytcsModule::PelGameConfig().DeviceInfo()->ToString(), R"({"OS":"test"})");
}

TEST_F(AnalyticsTest, TheServersConfigurationReachesTheClientConfiguration) {
  auto service = servicedouble::MakeServiceDouble(dataDir / "double.db");
  ASSERT_TRUE(service->Start());
  service->store().SetSetting("config",
                              R"({"SupportFeedback":false,"share_url":"https://share.example.test/"})");
  // The build's own settings with the game centre at the double.
  JObjectRef settings =
      JObject::Parse(support::ReadFile(engine::Resources::ContentDirectory() / "Settings" / "default.json"));
  ASSERT_TRUE(settings);
  // The address has to be in the settings file before the client starts, since the start begins
  // the reporting that this test waits for.
  settings["Services"]->Set("GameCenter", JToken::From(service->BaseUrl()));
  std::ofstream(dataDir / "settings.json") << settings->ToString();
  BuildSettings::UseFile(dataDir / "settings.json");

  UseRecordingPlugin().deviceId = "dev-3";
  Client* client = StartInitialisedClient();
  int changes = 0;
  // Set after the start, so the counter sees only what the service's answer brings. The flag is
  // still true here because no frame has run since the start to take in an answer.
  client->Config->OnChange = [&] { ++changes; };
  EXPECT_TRUE(client->Config->SupportFeedback);
  ASSERT_TRUE(support::TickFramesUntil([&] { return !client->Config->SupportFeedback; }));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(client->Config->ShareURL, "https://share.example.test/");
  // Both udid and uid read dev-3: the start uses the device id as the account.
  EXPECT_EQ(client->Config->FeedbackURL,
            service->BaseUrl() + "/feedback?appId=AB2F883C48205D7FD2A46B70C338A082&udid=dev-3&uid=dev-3");
  EXPECT_EQ(client->Config->CheckUpdateURL, service->BaseUrl() + "/api/update/check");
  EXPECT_EQ(engine::PlayerPrefs::GetString("PEL_CONFIG"),
            R"({"SupportFeedback":false,"share_url":"https://share.example.test/"})");
  // The first report carried the session's opening and the device account.
  const auto records = service->store().DistinctRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, "open");
  EXPECT_EQ(records[1].type, "login");
  EXPECT_EQ(records[1].uid, "dev-3");
  EXPECT_EQ(records[1].name, "none");
  BuildSettings::UseFile({});
}

TEST(JsonLinesAnalyticsTest, LinesAreAppendedAndTheFileRotatesAtItsLimit) {
  support::TempDir dir{"analytics"};
  // With a limit of 200 bytes, nine lines are enough to rotate more than once.
  JsonLinesAnalytics analytics(dir.Path(), 200);
  for (int i = 0; i < 9; ++i) analytics.SetAccount("account-" + std::to_string(i));
  const auto current = ReadLines(dir / "analytics.jsonl");
  const auto rotated = ReadLines(dir / "analytics.1.jsonl");
  // Each line is about 50 bytes: a file holds up to four of them, and the older rotation is gone.
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(rotated.empty());
  EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), 200u);
  EXPECT_LE(std::filesystem::file_size(dir / "analytics.1.jsonl"), 200u);
  // The two files hold the newest accounts in order, up to account-8, each line whole.
  const size_t n = current.size(), m = rotated.size();
  // Besides ruling out duplicates, this protects the unsigned arithmetic below: with n + m above
  // 9, 9 - n - m would wrap to a huge number.
  ASSERT_LE(n + m, 9u);
  // Example: with n = 1 and m = 4 the rotated file must hold accounts 4 to 7 (9 - 1 - 4 + k) and
  // the current one account 8 (9 - 1 + 0).
  for (size_t k = 0; k < m; ++k) {
    EXPECT_NE(rotated[k].find("\"id\":\"account-" + std::to_string(9 - n - m + k) + "\""), std::string::npos)
        << rotated[k];
  }
  for (size_t k = 0; k < n; ++k) {
    EXPECT_NE(current[k].find("\"id\":\"account-" + std::to_string(9 - n + k) + "\""), std::string::npos)
        << current[k];
  }
  for (const auto& line : current) EXPECT_TRUE(JObject::Parse(line)) << line;
}

TEST(JsonLinesAnalyticsTest, ASymbolicLinkInThePlaceOfTheFileIsNotFollowed) {
  support::TempDir dir{"analytics"};
  support::TempDir outside{"analytics-outside"};
  // The link points at a file that does not exist. Writing through it would create that file, so
  // its absence afterwards shows that the link was not followed.
  std::filesystem::create_symlink(outside / "target", dir / "analytics.jsonl");
  engine::LogCapture log;
  JsonLinesAnalytics(dir.Path()).EndSession();
  EXPECT_FALSE(std::filesystem::exists(outside / "target"));
  // The refused write is not silent: it leaves exactly one error in the log.
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace PelPlugin::test
