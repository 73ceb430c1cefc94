// The notification module on a started client with a recording plug-in.
#include "client/notification/NotificationModule.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <regex>
#include <set>
#include <string>

#include "client/Client.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/Localization.h"
#include "tests/client/ClientFixture.h"

namespace PelPlugin::test {
namespace {

// localtime_r fills the caller's own struct, so two results can be held side by side; localtime
// would share one static buffer between them.
std::tm Local(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

using NotificationModuleTest = ClientFixture;

TEST_F(NotificationModuleTest, AStartedClientHoldsTheDailyChallengeAtSevenInTheEvening) {
  // The texts of the start-up's language, as the main module loads them before the client starts.
  Localization::Localization::Init(Localization::LanguageEnum::en);
  ASSERT_TRUE(LString::Load_ScriptText());
  Client* client = StartInitialisedClient();
  ASSERT_EQ(client->Notification->RepeatDayMessage.size(), 1u);
  auto& info = *client->Notification->RepeatDayMessage.front();
  const std::tm due = Local(info.Time.ToDateTime());
  const std::tm today = Local(std::chrono::system_clock::now());
  // The time is not moved to tomorrow once it has passed: at 21:00 it is still 19:00 of the same
  // day.
  EXPECT_EQ(due.tm_yday, today.tm_yday);
  EXPECT_EQ(due.tm_hour, 19);
  EXPECT_EQ(due.tm_min, 0);
  EXPECT_EQ(due.tm_sec, 0);

  // The build's English texts with a name of the list and a number from 12 to 30.
  std::smatch title, message;
  ASSERT_TRUE(std::regex_match(info.Title, title, std::regex("(.+) has challenged you!"))) << info.Title;
  ASSERT_TRUE(
      std::regex_match(info.Message, message,
                       std::regex("(.+) cleared a board in just ([0-9]+) seconds\\. Can you beat that\\?")))
      << info.Message;
  // Title and message must carry the same name, so one draw has to serve both texts.
  EXPECT_EQ(title[1], message[1]);
  const auto& names = client->Notification->pushNames;
  EXPECT_EQ(names.size(), 24u);
  EXPECT_NE(std::find(names.begin(), names.end(), title[1].str()), names.end());
  const int seconds = std::stoi(message[2]);
  EXPECT_GE(seconds, 12);
  EXPECT_LE(seconds, 30);
}

TEST_F(NotificationModuleTest, TheChallengeDrawsEveryNameAndEveryNumberFromTwelveToThirty) {
  Localization::Localization::Init(Localization::LanguageEnum::en);
  ASSERT_TRUE(LString::Load_ScriptText());
  // A module of its own, without a client, so that Ready can be called by hand as often as the
  // test needs.
  NotificationModule module;
  // 24 distinct short names as the content lists them, one with digits appended.
  ASSERT_EQ(module.pushNames.size(), 24u);
  EXPECT_EQ(std::set<std::string>(module.pushNames.begin(), module.pushNames.end()).size(), 24u);
  EXPECT_EQ(module.pushNames.front(), "Ace");
  EXPECT_EQ(module.pushNames.back(), "Zed99");
  for (const std::string& name : module.pushNames) {
    EXPECT_TRUE(!name.empty() && name.size() <= 8 && std::isalnum(static_cast<unsigned char>(name.back())))
        << '"' << name << '"';
  }
  std::set<std::string> names;
  std::set<int> numbers;
  // Far more draws than needed to meet each of the 24 names and 19 numbers on the seeded generator.
  for (int i = 0; i < 2000; ++i) {
    // Each call draws anew and leaves its record at the back of the list, where the text is read
    // from.
    module.Ready();
    std::smatch message;
    const std::string& text = module.RepeatDayMessage.back()->Message;
    ASSERT_TRUE(
        std::regex_match(text, message, std::regex("(.+) cleared a board in just ([0-9]+) seconds.*")))
        << text;
    names.insert(message[1]);
    numbers.insert(std::stoi(message[2]));
  }
  // Comparing whole sets works both ways: a name that was not drawn fails, and so does one that is
  // not in the list.
  EXPECT_EQ(names, std::set<std::string>(module.pushNames.begin(), module.pushNames.end()));
  std::set<int> twelveToThirty;
  // Both ends count, which makes 30 - 12 + 1 = 19 numbers.
  for (int n = 12; n <= 30; ++n) twelveToThirty.insert(n);
  EXPECT_EQ(numbers, twelveToThirty);
}

TEST_F(NotificationModuleTest, PausingSchedulesTheChallengeDailyAndSendSchedulesOnce) {
  Client* client = StartInitialisedClient();
  auto& challenge = *client->Notification->RepeatDayMessage.front();
  // Pausing the application is what hands the listed records to the plug-in; no module method is
  // called here.
  engine::Application::SetPaused(true);
  ASSERT_FALSE(calls.empty());
  // The expected time is worked out afresh from 19:00:00. It matches because a time of day gives
  // whole seconds, with no milliseconds left over from the clock. The final true marks the daily
  // repeat.
  EXPECT_EQ(calls.back(), "localNotification(" + challenge.Title + "," + challenge.Message + "," +
                              std::to_string(NotificationTime{19, 0, 0, 0}.ToTimeMillis()) + ",true)");
  // Drops the calls made so far, so the comparison below also proves that Send makes a single
  // call.
  calls.clear();
  auto once = std::make_shared<NotificationInfo>(NotificationInfo{"Once", "Only", {10, 15, 30, 0}});
  client->Notification->Send(once);
  EXPECT_EQ(calls, (std::vector<std::string>{"localNotification(Once,Only," +
                                             std::to_string(NotificationTime{10, 15, 30, 0}.ToTimeMillis()) +
                                             ",false)"}));
}

TEST_F(NotificationModuleTest, TheSameRecordIsListedOnceAndEqualRecordsBoth) {
  NotificationModule module;
  auto first = std::make_shared<NotificationInfo>(NotificationInfo{"T", "M", {}});
  auto twin = std::make_shared<NotificationInfo>(NotificationInfo{"T", "M", {}});
  module.AddRepeat(first);
  module.AddRepeat(first);
  // Records are told apart by pointer, not by content: adding the same object again changes
  // nothing, while a twin with equal fields is a second entry.
  EXPECT_EQ(module.RepeatDayMessage.size(), 1u);
  module.AddRepeat(twin);
  EXPECT_EQ(module.RepeatDayMessage.size(), 2u);
}

TEST(NotificationTimeTest, SecondsFromNowWinOverTheTimeOfDay) {
  // The fourth field counts seconds from now. With 60 there, 3:04:05 is ignored.
  NotificationTime time{3, 4, 5, 60};
  const auto before = std::chrono::system_clock::now();
  const auto due = time.ToDateTime();
  const auto after = std::chrono::system_clock::now();
  // The clock is read before and after the call, so the bounds hold however long the call takes.
  EXPECT_GE(due, before + std::chrono::seconds(60));
  EXPECT_LE(due, after + std::chrono::seconds(60));
  EXPECT_EQ(time.Hour, 3);  // left as it was
}

TEST(NotificationTimeTest, NoFieldSetMeansThisHourOnTheHour) {
  NotificationTime time;
  const std::tm now = Local(std::chrono::system_clock::now());
  const std::tm due = Local(time.ToDateTime());
  EXPECT_EQ(due.tm_yday, now.tm_yday);
  EXPECT_EQ(due.tm_hour, now.tm_hour);
  EXPECT_EQ(due.tm_min, 0);
  EXPECT_EQ(due.tm_sec, 0);
  // ToDateTime writes the hour it chose back into the record, so the object changes when asked. At
  // 14:37 an empty record gives 14:00:00 and its Hour then reads 14.
  EXPECT_EQ(time.Hour, now.tm_hour);
  EXPECT_EQ(time.Minute, 0);
  EXPECT_EQ(time.Second, 0);
  EXPECT_EQ(time.ToTimeMillis() % 1000, 0);
}

}  // namespace
}  // namespace PelPlugin::test
