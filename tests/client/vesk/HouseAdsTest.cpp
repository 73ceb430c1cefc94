/*
 * Follows the house ad from its hiding window through its fetch to the dialog that shows it, with
 * a local HTTP server answering for the open platform. The fixture serves one ad with its picture
 * and waits until the started client holds it; the tests then change the served answers or the
 * client's settings and watch what follows. Fetches, downloads and reward claims finish some
 * frames after they are asked for, so their results are awaited before they are checked. Closing
 * the dialog starts another fetch, which is why several tests count requests, the one at start-up
 * included.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/vesk/AdShowTime.h"
#include "client/vesk/VeskAdDialog.h"
#include "client/vesk/VeskAds.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "foundation/json/JArray.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/Localization.h"
#include "screens/ModMenu.h"
#include "screens/WaitTip.h"
#include "tests/client/vesk/VeskFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/QRDecode.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JArray;
using Data::Json::JToken;

constexpr const char* kGetAd = "/api/Adv/get_adv";
constexpr const char* kReward = "/api/Adv/get_adv_reward";

Data::Json::JArrayRef HideTime(const char* text) {
  return JToken::Parse(text)->GetArray();
}

// The hiding window, day by day and hour by hour (0 = Sunday).
TEST(AdShowTimeTest, TheWindowHidesItsDaysAndHoursOnly) {
  struct Case {
    const char* window;
    int weekday;
    int hour;
    bool shown;
  };
  // Day ranges may run over the end of the week: [5,0] covers 5, 6 and 0, so day 4 is shown. Equal
  // hours such as [12,12] hide nothing, and a window with a day past 6 or without its hours leaves
  // the ad shown.
  const Case cases[] = {
      {"[[1,5],[9,18]]", 1, 9, false},   {"[[1,5],[9,18]]", 5, 17, false}, {"[[1,5],[9,18]]", 3, 12, false},
      {"[[1,5],[9,18]]", 1, 18, true},   {"[[1,5],[9,18]]", 1, 8, true},   {"[[1,5],[9,18]]", 6, 10, true},
      {"[[1,5],[9,18]]", 0, 10, true},   {"[[0,2],[0,24]]", 0, 0, false},  {"[[0,2],[0,24]]", 2, 23, false},
      {"[[0,2],[0,24]]", 1, 12, false},  {"[[0,2],[0,24]]", 3, 12, true},  {"[[3,3],[10,12]]", 3, 10, false},
      {"[[3,3],[10,12]]", 3, 11, false}, {"[[3,3],[10,12]]", 3, 12, true}, {"[[3,3],[10,12]]", 4, 10, true},
      {"[[5,0],[0,24]]", 5, 1, false},   {"[[5,0],[0,24]]", 0, 1, false},  {"[[5,0],[0,24]]", 4, 1, true},
      {"[[4,4],[12,12]]", 4, 12, true},  {"[[1,9],[0,24]]", 1, 12, true},  {"[[1,5]]", 1, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " day " + std::to_string(c.weekday) + " hour " +
                 std::to_string(c.hour));
    EXPECT_EQ(AdShowTime(HideTime(c.window)).IsShowAt(c.weekday, c.hour), c.shown);
  }
  // The clock's own day and hour: a window of every day from this hour to the one after next.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The days [1,0] run from Monday round to Sunday, which is the whole week. Ending two hours on
  // leaves room for the hour to turn between here and the check: a window built at 14:59 is
  // [14,16] and still hides at 15:00.
  const std::string thisHour =
      "[[1,0],[" + std::to_string(local.tm_hour) + "," + std::to_string(local.tm_hour + 2) + "]]";
  EXPECT_FALSE(AdShowTime(HideTime(thisHour.c_str())).IsShow()) << thisHour;
  EXPECT_TRUE(AdShowTime(HideTime("[[1,0],[0,0]]")).IsShow());
  // The days are listed in order with Sunday last, even when the range starts on it: [0,2] becomes
  // 1, 2, 0.
  EXPECT_EQ(AdShowTime(HideTime("[[5,0],[0,24]]")).weekDays, (std::vector<int32_t>{5, 6, 0}));
  EXPECT_EQ(AdShowTime(HideTime("[[0,2],[0,24]]")).weekDays, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(AdShowTime(HideTime("[[3,3],[10,12]]")).weekDays, (std::vector<int32_t>{3}));
}

// The main scene's client with the open platform at a local server serving one ad and its picture.
class HouseAdsTest : public VeskFixture {
 protected:
  // The ad and its picture have to be served before the client starts, because its first fetch
  // belongs to the start-up.
  void Prepare() override {
    VeskFixture::Prepare();
    // The width of 8 is what the dialog test later looks for, to know this picture from any other.
    engine::Texture2D picture(8, 4);
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 4; ++y) picture.SetPixel(x, y, {255, 128, 0, 255});
    ASSERT_TRUE(picture.SavePng(dir / "picture.png"));
    // The encoded bytes are kept because a later test sends the same valid picture with an error
    // status.
    png = support::ReadFile(dir / "picture.png");
    server.Get("/ad.png", support::LocalHttpServer::Reply(200, png, "image/png"));
    ServeAd(R"({"code": 1, "data": {"id": 42, "type": 1, "url": "https://example.com/app", "img": ")" +
            server.Url("/ad.png") + R"("}})");
  }
  void SetUp() override {
    VeskFixture::SetUp();
    AnswerInit();
    ASSERT_TRUE(Until([] { return Client::IsInited(); }));
    // An initialised client may still be waiting for its ad. Waiting for both lets the tests use
    // the ad's record without checking it for null.
    ASSERT_TRUE(Until([] { return Ads().VeskAdInfo() != nullptr; }));
  }
  void ServeAd(std::string body) { Answer(kGetAd, std::move(body)); }
  static AdsModule& Ads() { return *Client::Ins->Ads; }
  // Runs until the house ad's fetch has been answered `count` times in all.
  bool FetchesAnswered(size_t count) {
    // The server counts a request before the client has handled the answer, so three more frames
    // follow. If the count is not reached, && skips them and the result is false; otherwise the
    // comma expression makes it true. The fetch at start-up counts as the first.
    return Until([&] { return server.RequestCount(kGetAd) >= count; }) && (Tick(3), true);
  }

  std::string png;
  // What the dialog's callback reported, in order. An empty list means no report at all, which
  // differs from a reported false.
  std::vector<bool> rewards;
};

TEST_F(HouseAdsTest, TheClientFetchesTheCurrentAdAtStart) {
  const auto forms = Forms(kGetAd);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0], (std::vector<std::string>{"app_id=app-7", "udid=" + NativeModule::GetDeviceID()}));
  const auto ad = Ads().VeskAdInfo();
  EXPECT_EQ(ad->ID, 42);
  EXPECT_EQ(ad->ADType, VeskAdType::Install);
  // The served ad has no "rewarded" field: it is read as false, and ToJson writes it out all the
  // same.
  EXPECT_FALSE(ad->IsRewarded);
  EXPECT_EQ(ad->ToJson()->ToString(), R"({"id":42,"type":1,"url":"https://example.com/app","img":")" +
                                          server.Url("/ad.png") + R"(","rewarded":false})");
  EXPECT_EQ(ad->texturePath, dir.Path().string() + "/ADImages/42");
  EXPECT_TRUE(Ads().IsVeskAdReady());  // no "AdHideTime"
}

TEST_F(HouseAdsTest, AFailedFetchKeepsThePreviousAdAndSaysWhy) {
  // Held as a shared pointer, so the check after each case asks for the very same record, not an
  // equal one.
  const auto previous = Ads().VeskAdInfo();
  struct Case {
    const char* body;
    const char* error;  // empty: any text (the JSON model's own message)
  };
  // A refusal with a message, a missing picture address, an id of the wrong type, empty data, a
  // complete ad without a code, and two bodies that are no JSON object. The ads here have id 43,
  // so one accepted by mistake would differ from the current 42.
  const Case cases[] = {
      {R"({"code": 0, "msg": "no ad for you"})", "no ad for you"},
      {R"({"code": 1, "data": {"id": 43, "type": 2, "url": "https://example.com"}})", ""},
      {R"({"code": 1, "data": {"id": "43", "type": 2, "url": "u", "img": "i"}})", ""},
      {R"({"data": {}})", ""},
      {R"({"data": {"id": 43, "type": 2, "url": "u", "img": "i"}})", ""},
      {"[1]", "返回值为空"},
      {"not json", "返回值为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ServeAd(c.body);
    bool done = false;
    // Starts as true, so that false can only come from the callback.
    bool success = true;
    std::string error;
    // The callback is called on failure too, with a null ad and the reason.
    Ads().VeskAds->GetAd([&](bool ok, const std::shared_ptr<VeskAdInfo>& ad, const std::string& e) {
      done = true;
      success = ok;
      error = e;
      EXPECT_EQ(ad, nullptr);
    });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_FALSE(success);
    if (*c.error != '\0') {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Ads().VeskAdInfo(), previous);
  }
}

TEST_F(HouseAdsTest, OutsideTvModeTheHouseAdOpensNothing) {
  ASSERT_FALSE(Client::Ins->Config->TVMode);
  bool called = false;
  Ads().ShowVeskAd([&](bool) { called = true; });
  Tick(5);
  EXPECT_FALSE(VeskAdDialog::Ins);
  EXPECT_FALSE(called);
  Ads().CloseVeskAd();  // nor is the next ad fetched: the one fetch after it is the only one
  bool fetched = false;
  Ads().VeskAds->GetAd([&](bool, const std::shared_ptr<VeskAdInfo>&, const std::string&) { fetched = true; });
  ASSERT_TRUE(Until([&] { return fetched; }));
  Tick(3);
  // One fetch at start-up and the one above make two; a fetch started by closing would be the
  // third. The three frames before give such a request time to arrive.
  EXPECT_EQ(server.RequestCount(kGetAd), 2u);
}

TEST_F(HouseAdsTest, WithoutACurrentAdTheDialogOpensNothing) {
  Client::Ins->Config->TVMode = true;
  Ads().VeskAds->AdInfo = nullptr;
  bool called = false;
  // Calls the dialog directly, so it is the dialog's own check for an ad that is tested and not
  // the one for TV mode. The callback stays silent as well.
  VeskAdDialog::Show([&](bool) { called = true; });
  Tick(2);
  EXPECT_FALSE(VeskAdDialog::Ins);
  EXPECT_FALSE(called);
}

TEST_F(HouseAdsTest, TheServersHidingWindowHoldsTheHouseAdBack) {
  // Every day, from this hour to the one after next.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string window =
      "[[1,0],[" + std::to_string(local.tm_hour) + "," + std::to_string(local.tm_hour + 2) + "]]";
  Client::Ins->Config->AdHideTime = HideTime(window.c_str());
  EXPECT_FALSE(Ads().IsVeskAdReady());
  ASSERT_TRUE(Ads().VeskAds->ShowTime);
  // Asking whether the ad is ready is what turned the setting into this window.
  EXPECT_EQ(Ads().VeskAds->ShowTime->StartHour, local.tm_hour);
  Client::Ins->Config->AdHideTime = HideTime("[[1,0],[0,0]]");
  // The window is taken from the settings at each question here, so the second one replaces the
  // first without a restart.
  EXPECT_TRUE(Ads().IsVeskAdReady());
}

TEST_F(HouseAdsTest, TheDialogShowsThePictureAndTheCodeAndItsCloseButtonAfterThreeSeconds) {
  Client::Ins->Config->TVMode = true;
  engine::Time::SetTimeScale(0);  // the close button's wait is real time, the game's clock stopped
  Ads().ShowVeskAd([&](bool reward) { rewards.push_back(reward); });
  Tick();
  ASSERT_TRUE(VeskAdDialog::Ins);
  VeskAdDialog& dialog = *VeskAdDialog::Ins;
  // Over the main stack: its own dimmer, then the dialog.
  const auto& shown = bombclear::ModMenu::Ins->Pages().back().Groups.back()->Items;
  ASSERT_EQ(shown.size(), 2u);
  // rfind with position 0 tests for a prefix, so whatever follows the base name does not matter.
  EXPECT_EQ(shown[0].Instance->name().rfind("AlphaBGBlock", 0), 0u) << shown[0].Instance->name();
  EXPECT_EQ(shown[1].Instance->GetComponent<VeskAdDialog>(), &dialog);
  // The picture is downloaded after the dialog has opened, so it is awaited; the code's texture is
  // checked once it is there.
  ASSERT_TRUE(Until([&] { return dialog.img->texture() != nullptr; }));
  EXPECT_EQ(dialog.img->texture()->width(), 8);
  ASSERT_NE(dialog.QRCode->texture(), nullptr);
  EXPECT_EQ(dialog.QRCode->texture()->width() % 20, 0);  // 20 pixels a module
  // QR readers need a light margin around the code. The dialog's texture is given one before it is
  // decoded.
  const auto code = support::WithQuietZone(*dialog.QRCode->texture(), 20);
  ASSERT_TRUE(code->SavePng(dir / "code.png"));
  EXPECT_EQ(support::DecodeQRCode(dir / "code.png"), "https://example.com/app");
  // Type 1 is an install ad and shows goInstall; the ads of type 2 in the next test show goView
  // instead.
  EXPECT_TRUE(dialog.goInstall->activeSelf());
  EXPECT_FALSE(dialog.goView->activeSelf());
  EXPECT_FALSE(dialog.btnBack->activeSelf());
  // One step of 2.9 seconds stays short of the three; two more of 0.1 make 3.1 and pass it.
  Tick(1, 2.9f);
  EXPECT_FALSE(dialog.btnBack->activeSelf());
  Tick(2, 0.1f);
  EXPECT_TRUE(dialog.btnBack->activeSelf());
  // The picture went to the URL cache: the ad's id followed by the address's hash.
  size_t cached = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "ADImages")) {
    EXPECT_TRUE(entry.path().filename().string().starts_with("42"));
    ++cached;
  }
  EXPECT_EQ(cached, 1u);

  // Closing fetches the next ad; no reward is reported.
  Click(dialog.btnBack.get());
  Tick();
  EXPECT_FALSE(VeskAdDialog::Ins);
  ASSERT_TRUE(FetchesAnswered(2));
  // Closing without a claim does not call back with false; the callback is not called at all.
  EXPECT_TRUE(rewards.empty());
}

TEST_F(HouseAdsTest, APictureThatCannotBeLoadedIsLoggedAndTheDialogShowsNoPictureAndNoCode) {
  server.Get("/broken.png", support::LocalHttpServer::Reply(200, "not a picture", "image/png"));
  server.Get("/gone.png", support::LocalHttpServer::Reply(404, png, "image/png"));  // a picture, but an error
  Client::Ins->Config->TVMode = true;
  // The picture's cache path is built from the ad's id, so each round gets a new one, 44 and then
  // 45.
  int id = 44;
  for (const char* picture : {"/broken.png", "/gone.png"}) {
    SCOPED_TRACE(picture);
    ServeAd(R"({"code": 1, "data": {"id": )" + std::to_string(id++) +
            R"(, "type": 2, "url": "https://example.com/page", "img": ")" + server.Url(picture) + R"("}})");
    bool fetched = false;
    Ads().VeskAds->GetAd(
        [&](bool, const std::shared_ptr<VeskAdInfo>&, const std::string&) { fetched = true; });
    ASSERT_TRUE(Until([&] { return fetched; }));
    // Marks the end of the log before the dialog opens, so that the second round cannot find the
    // first round's line.
    const size_t logged = Logged().size();
    Ads().ShowVeskAd([&](bool reward) { rewards.push_back(reward); });
    Tick();
    ASSERT_TRUE(VeskAdDialog::Ins);
    // Returns the first matching line written since the mark, or an empty string while there is
    // none, which lets the wait below poll it.
    const auto failed = [&] {
      const auto lines = Logged();
      for (size_t i = logged; i < lines.size(); ++i) {
        if (lines[i].starts_with("Download Texture Fail! Error:")) return lines[i];
      }
      return std::string();
    };
    ASSERT_TRUE(Until([&] { return !failed().empty(); }));
    EXPECT_NE(failed(), "Download Texture Fail! Error:");  // the loader's reason follows
    // The prefix is 29 characters long, so index 29 is the first character of the reason.
    EXPECT_NE(failed()[29], ' ') << failed();              // right after the colon
    Tick(3);
    EXPECT_EQ(VeskAdDialog::Ins->img->texture(), nullptr);
    // The code depends on the picture: the ad's address is valid, yet no code is drawn when the
    // picture fails.
    EXPECT_EQ(VeskAdDialog::Ins->QRCode->texture(), nullptr);
    EXPECT_FALSE(VeskAdDialog::Ins->goInstall->activeSelf());
    EXPECT_TRUE(VeskAdDialog::Ins->goView->activeSelf());
    // A failed download must leave nothing behind, not even the cache directory, or a bad file
    // could be taken for the picture later.
    EXPECT_FALSE(std::filesystem::exists(dir / "ADImages"));
    Tick(1, 3.1f);  // the close button is there after three seconds
    Click(VeskAdDialog::Ins->btnBack.get());
    Tick();
    ASSERT_FALSE(VeskAdDialog::Ins);
  }
}

TEST_F(HouseAdsTest, ARewardAnsweredFalseMarksTheAdRewardedAndLeavesTheDialogOpen) {
  Client::Ins->Config->TVMode = true;
  // Code 1 means that the claim went through; "reward" separately says whether anything was
  // granted.
  Answer(kReward, R"({"code": 1, "data": {"reward": false}})");
  Ads().ShowVeskAd([&](bool reward) { rewards.push_back(reward); });
  Tick();
  ASSERT_TRUE(VeskAdDialog::Ins);
  Click(VeskAdDialog::Ins->gameObject().Find("Panel/Reward"));
  ASSERT_TRUE(Until([&] { return !rewards.empty(); }));
  EXPECT_EQ(rewards, (std::vector<bool>{false}));
  // The claim is used up although nothing was granted, and this flag is what refuses the next one.
  EXPECT_TRUE(Ads().VeskAdInfo()->IsRewarded);
  Tick(2);
  ASSERT_TRUE(VeskAdDialog::Ins);
  EXPECT_EQ(Forms(kReward)[0],
            (std::vector<std::string>{"app_id=app-7", "udid=" + NativeModule::GetDeviceID(), "adv_id=42"}));

  // A second claim is refused here, with no request, in the player's language.
  Click(VeskAdDialog::Ins->gameObject().Find("Panel/Reward"));
  Tick();
  EXPECT_EQ(Toast(), "You have already claimed this reward");
  Localization::Localization::SetLanguage(Localization::LanguageEnum::zh);
  // Setting the language is followed by loading the dialog's texts again, so that the next message
  // comes from the Chinese table.
  ASSERT_TRUE(LString::Load_VeskText());
  Click(VeskAdDialog::Ins->gameObject().Find("Panel/Reward"));
  Tick();
  EXPECT_EQ(Toast(), "奖励已经领取过啦");
  // Three clicks, one request: both refusals were decided in the client, and neither called back.
  EXPECT_EQ(server.RequestCount(kReward), 1u);
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(HouseAdsTest, AFailedClaimTellsThePlayerAndReportsNoReward) {
  Client::Ins->Config->TVMode = true;
  Ads().ShowVeskAd([&](bool reward) { rewards.push_back(reward); });
  Tick();
  ASSERT_TRUE(VeskAdDialog::Ins);
  struct Case {
    const char* answer;
    const char* toast;  // empty: any text (the JSON model's own message)
    bool markedRewarded;
  };
  // The order matters: the refusal leaves the ad unclaimed, so the second case can still send its
  // request. The other way round, the mark set by the first claim would stop the second before it
  // reached the server.
  const Case cases[] = {
      {R"({"code": 0, "msg": "活动已结束"})", "活动已结束", false},
      // Granted, so the ad counts as rewarded, but the answer does not say what was granted.
      {R"({"code": 1, "data": {}})", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Answer(kReward, c.answer);
    // Without this the wait below would end at once on the previous case's report.
    rewards.clear();
    Click(VeskAdDialog::Ins->gameObject().Find("Panel/Reward"));
    ASSERT_TRUE(Until([&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, (std::vector<bool>{false}));
    if (*c.toast != '\0') {
      EXPECT_EQ(Toast(), c.toast);
    } else {
      EXPECT_FALSE(Toast().empty());
    }
    EXPECT_EQ(Ads().VeskAdInfo()->IsRewarded, c.markedRewarded);
    Tick(2);
    // Both failures leave the dialog open, unlike a granted reward.
    EXPECT_TRUE(VeskAdDialog::Ins);
  }
}

TEST_F(HouseAdsTest, AGrantedRewardClosesTheDialogAndARewardedAdIsFetchedAgain) {
  Client::Ins->Config->TVMode = true;
  Answer(kReward, R"({"code": 1, "data": {"reward": true}})");
  Ads().ShowVeskAd([&](bool reward) { rewards.push_back(reward); });
  Tick();
  Click(VeskAdDialog::Ins->gameObject().Find("Panel/Reward"));
  ASSERT_TRUE(Until([&] { return !rewards.empty(); }));
  // The reward is reported before the dialog is checked; this frame lets the closing take effect.
  Tick();
  EXPECT_EQ(rewards, (std::vector<bool>{true}));
  EXPECT_FALSE(VeskAdDialog::Ins);
  ASSERT_TRUE(FetchesAnswered(2));  // closing fetched the next ad

  // The service's view replaces the record: a rewarded ad is fetched again when asked for, and a
  // failed fetch tells the player, reports no reward and opens nothing.
  ServeAd(R"({"code": 1, "data": {"id": 42, "type": 1, "url": "u", "img": "", "rewarded": true}})");
  bool fetched = false;
  Ads().VeskAds->GetAd([&](bool, const std::shared_ptr<VeskAdInfo>&, const std::string&) { fetched = true; });
  ASSERT_TRUE(Until([&] { return fetched; }));
  // Without this flag on the current ad, the next call would open the dialog directly instead of
  // fetching first.
  ASSERT_TRUE(Ads().VeskAdInfo()->IsRewarded);
  ServeAd(R"({"code": 3, "msg": "服务器忙"})");
  Ads().ShowVeskAd([&](bool reward) { rewards.push_back(reward); });
  // The busy sign is up as soon as the call returns, with no frame in between.
  ASSERT_TRUE(bombclear::WaitTip::Ins);
  EXPECT_TRUE(bombclear::WaitTip::Ins->gameObject().activeSelf());  // busy while it fetches
  // The first entry is the true from the grant above; the second is the report of the failed
  // fetch, and the busy sign must be gone by then.
  ASSERT_TRUE(Until([&] { return rewards.size() == 2; }));
  EXPECT_FALSE(bombclear::WaitTip::Ins->gameObject().activeSelf());
  EXPECT_FALSE(rewards[1]);
  EXPECT_EQ(Toast(), "服务器忙");
  Tick();
  EXPECT_FALSE(VeskAdDialog::Ins);
}

}  // namespace
}  // namespace PelPlugin::test
