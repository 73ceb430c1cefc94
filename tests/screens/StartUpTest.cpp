// The game's start-up in the main stack's start step, the display fitting and the back keys, on
// the running main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "board/Defines.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedUtil.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "foundation/update/UpdateManager.h"
#include "screens/BackKeys.h"
#include "screens/DifficultyBoard.h"
#include "screens/FullScreen.h"
#include "screens/GuideBoard.h"
#include "screens/ModMenu.h"
#include "screens/ScreenFit.h"
#include "screens/TipPanel.h"
#include "tests/screens/MainSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace bombclear::test {
namespace {

using PelPlugin::Localization::LanguageEnum;
using PelPlugin::Localization::Localization;

// The fixture runs the main scene, and a test class influences the start by overriding Prepare,
// which stores preferences before the scene reads them. The start-up tests then look at the
// results: the language, the text tables, the stored progress and which screen came first. The
// others act on the running scene, with fed key events, a new display size or direct calls on the
// main stack. Such changes mostly show after a Tick, since the display is fitted and destroyed
// objects disappear as frames run. Preferences, screen, input and log are reached through static
// calls, so a test works on global state there.
struct LanguageCase {
  const char* name;
  const char* stored;  // the protected "_curLanguage", or null for none
  const char* locale;  // the device's
  LanguageEnum expected;
  const char* easy;  // the text of UI_SETTING_EASY then
  bool logsError;
};

class StartUpLanguageTest : public MainSceneFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  // Set in the constructor, where the parameter is already available, so the locale is in place
  // before the scene starts.
  StartUpLanguageTest() { locale = GetParam().locale; }
  // The capture is made first so that it also holds errors logged during start-up, and the stored
  // choice must be there when start-up reads it.
  void Prepare() override {
    capture = std::make_unique<engine::LogCapture>();
    if (GetParam().stored != nullptr)
      PelPlugin::Security::PlayerPrefsAES::SetString("_curLanguage", GetParam().stored);
  }
  // Held by pointer so that capturing begins in Prepare; it then lasts as long as the test object.
  std::unique_ptr<engine::LogCapture> capture;
};

// "unkonwn" with a Korean device gives kr without an error, while "klingon" on a French device
// falls through both steps to English and logs one error.
TEST_P(StartUpLanguageTest, StoredChoiceElseTheDeviceLanguageElseEnglish) {
  const LanguageCase& c = GetParam();
  EXPECT_EQ(Localization::Language(), c.expected);
  // Checks that the text tables follow the language, not just the language value.
  EXPECT_EQ(LocalizedUtil::T("UI_SETTING_EASY"), c.easy);
  EXPECT_EQ(capture->Errors().size(), c.logsError ? 1u : 0u);
  EXPECT_TRUE(GuideBoard::Ins);  // whatever the language, a first game starts with the guide
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores. The stored "ZH" on a Japanese device shows both that letter case is
// ignored and that the stored choice wins.
INSTANTIATE_TEST_SUITE_P(
    Languages, StartUpLanguageTest,
    ::testing::Values(
        LanguageCase{"DeviceJapanese", nullptr, "ja_JP.UTF-8", LanguageEnum::jp, "イージー", false},
        LanguageCase{"DeviceFrench", nullptr, "fr_FR.UTF-8", LanguageEnum::en, "Easy", false},
        LanguageCase{"DeviceTaiwan", nullptr, "zh_TW.UTF-8", LanguageEnum::zht, "簡單", false},
        LanguageCase{"StoredUpperCase", "ZH", "ja_JP.UTF-8", LanguageEnum::zh, "简单", false},
        LanguageCase{"StoredKorean", "kr", "en_US.UTF-8", LanguageEnum::kr, "쉬움", false},
        LanguageCase{"StoredUnknown", "unkonwn", "ko_KR.UTF-8", LanguageEnum::kr, "쉬움", false},
        LanguageCase{"StoredNonsense", "klingon", "fr_FR.UTF-8", LanguageEnum::en, "Easy", true}),
    [](const auto& param) { return std::string(param.param.name); });

// Overrides nothing, so the scene starts without any stored progress.
class FirstStartTest : public MainSceneFixture {};

TEST_F(FirstStartTest, StoresTheFirstGameValuesAndTheHighestLevel) {
  // The default of -1 differs from each expected value, so these checks fail if start-up stored
  // nothing.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_completeDiff", -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_curDifficult", -1), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_maxDifficult", -1), 3);
  EXPECT_EQ(Localization::Language(), LanguageEnum::en);
  EXPECT_TRUE(GuideBoard::Ins);
  // The guide stands in for the list rather than on top of it.
  EXPECT_FALSE(DifficultyBoard::Ins);
}

// Takes one key from each table. The lookup names no table, so the three share one dictionary, and
// the table's name serves only the failure message.
TEST_F(FirstStartTest, LoadsTheThreeTextTablesAndHandsTheVersionCodeToTheUpdateManager) {
  struct Case {
    const char* table;
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"ScriptText", "UI_GAMEOVER_LOSE", "Boom! You hit a mine"},
                        Case{"UIPrefabText", "UI_SETTING_PUSH", "Vibration"},
                        Case{"VeskText", "VeskPass_Login_Title", "Sign In"}}) {
    EXPECT_EQ(LocalizedUtil::T(c.key), c.text) << c.table;
  }
  EXPECT_EQ(PelPlugin::Update::UpdateManager::Ins().VersionCode, 1);  // the packaged configuration's
}

TEST_F(FirstStartTest, DestroyingTheMainStackEmptiesTheTextTables) {
  // Makes sure the tables were filled, so that finding them empty below is the effect of the
  // destruction.
  ASSERT_EQ(LocalizedUtil::T("UI_SETTING_EASY"), "Easy");
  engine::GameObject::Destroy(&ModMenu::Ins->gameObject());
  Tick();
  EXPECT_FALSE(ModMenu::Ins);
  EXPECT_TRUE(LocalizedDict::Ins().Dict.empty());
}

// Stores a player who has finished the guide. The values 3 and 4 differ from the 1 and 2 of a
// first start, so start-up overwriting them would be noticed.
class ReturningPlayerTest : public MainSceneFixture {
 protected:
  void Prepare() override {
    Defines::SetFirstGame(false);
    Defines::SetCompleteDiff(3);
    Defines::SetCurDifficulty(4);
  }
};

TEST_F(ReturningPlayerTest, KeepsTheProgressAndShowsTheDifficultyList) {
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_completeDiff", -1), 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_curDifficult", -1), 4);
  // Prepare does not store this one: start-up writes the highest level for a returning player too.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_maxDifficult", -1), 3);
  ASSERT_TRUE(DifficultyBoard::Ins);
  ASSERT_EQ(ModMenu::Ins->Pages().size(), 1u);
}

// Escape (the phone's back key) twice quits; once shows the quit tip for its 2.1 seconds.
TEST_F(ReturningPlayerTest, BackTwiceWhileTheQuitTipShowsQuits) {
  // Feeds key down and key up together and then runs one frame, so each call is a single complete
  // press.
  auto press = [] {
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::KeyDown;
    down.key = engine::Key::Escape;
    engine::Input::Feed(down);
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::KeyUp;
    engine::Input::Feed(up);
    Tick();
  };
  press();
  ASSERT_TRUE(TipPanel::Ins);
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "Press back again to quit");
  Tick(150);  // 2.5 s: the tip has gone
  EXPECT_FALSE(engine::Application::quitRequested());
  // The earlier press no longer counts once its tip has gone, so this one is a first press again.
  press();  // shows the tip again
  EXPECT_FALSE(engine::Application::quitRequested());
  // 60 frames are 1 s, well within the tip's 2.1 s, so the next press is the second one and quits.
  Tick(60);
  press();
  EXPECT_TRUE(engine::Application::quitRequested());
}

// The display fit for given display sizes and safe areas, against the design size 1080 × 1920.
struct FitCase {
  const char* name;
  int width, height;
  // The expected thickness of one bar, in the same design units as the area below.
  float bar;  // 0: no bars
  bool sideBars;
  float areaWidth, areaHeight;
};

class ScreenFitTest : public MainSceneFixture, public ::testing::WithParamInterface<FitCase> {};

// Setting the size alone moves nothing; the fit happens in the frame that follows. Bars that are
// not needed are inactive objects, so thickness is measured only on the pair in use.
TEST_P(ScreenFitTest, GameAreaAndBarsFollowTheDisplay) {
  const FitCase& c = GetParam();
  engine::Screen::SetSize(c.width, c.height);
  Tick();
  ScreenFit& fit = *ScreenFit::Ins;
  EXPECT_NEAR(fit.GameArea->rect().width, c.areaWidth, 0.01f);
  EXPECT_NEAR(fit.GameArea->rect().height, c.areaHeight, 0.01f);
  EXPECT_EQ(fit.TopEdge->gameObject().activeSelf(), c.bar > 0 && !c.sideBars);
  EXPECT_EQ(fit.BottomEdge->gameObject().activeSelf(), c.bar > 0 && !c.sideBars);
  EXPECT_EQ(fit.LeftEdge->gameObject().activeSelf(), c.bar > 0 && c.sideBars);
  EXPECT_EQ(fit.RightEdge->gameObject().activeSelf(), c.bar > 0 && c.sideBars);
  if (c.bar > 0 && !c.sideBars) {
    EXPECT_FLOAT_EQ(fit.TopEdge->rect().height, c.bar);
  }
  if (c.bar > 0 && c.sideBars) {
    EXPECT_FLOAT_EQ(fit.LeftEdge->rect().width, c.bar);
  }
  // A desktop's safe area is the whole window: the safe area is the game area.
  EXPECT_NEAR(fit.SafeArea->rect().width * fit.SafeArea->localScale().x, c.areaWidth, 0.01f);
  // The rect is in the safe area's own units; multiplied by its scale it can be compared with the
  // game area.
  EXPECT_NEAR(fit.SafeArea->rect().height * fit.SafeArea->localScale().y, c.areaHeight, 0.01f);
}

// TallPhone: the area stops at 1080 × 2436 / 1125 = 2338.56, which leaves (2400 - 2338.56) / 2 =
// 30.72 on each end, rounded to 31. Landscape: the height of 1080 pixels becomes 1920 units, so
// the width is 3413.33 units; less an area of 1440 that leaves 986.67 on each side, rounded to
// 987. Between lies inside both limits and fills the display without bars.
INSTANTIATE_TEST_SUITE_P(Displays, ScreenFitTest,
                         ::testing::Values(FitCase{"TallPhone", 1080, 2400, 31, false, 1080, 2338.56f},
                                           FitCase{"DesignSize", 1080, 1920, 0, false, 1080, 1920},
                                           FitCase{"Landscape", 1920, 1080, 987, true, 1440, 1920},
                                           FitCase{"Between", 1080, 2000, 0, false, 1080, 2000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FirstStartTest, ACutOutShrinksTheSafeAreaAndWithoutBottomMarginItReachesTheBottom) {
  ScreenFit& fit = *ScreenFit::Ins;
  // A phone of 1080 × 2000 pixels whose top 80 and bottom 60 pixels are no safe ground.
  engine::Screen::OverrideSafeArea(engine::Rect{0, 60, 1080, 1860});
  engine::Screen::SetSize(1080, 2000);
  Tick();
  // The insets count from the bottom: -1000 + 60 = -940, and a height of 1860 puts the top at 920,
  // which is 80 below the area's edge.
  engine::Rect safe = fit.SafeRect(1, {-540, -1000, 1080, 2000});
  EXPECT_FLOAT_EQ(safe.y, -940);
  EXPECT_FLOAT_EQ(safe.height, 1860);
  // Narrower than the design's 1920: scaled down so the design height fits.
  EXPECT_NEAR(fit.SafeArea->localScale().x, 1860.0f / 1920, 1e-4);
  // The rect keeps the design height and the scale does the shrinking: 1920 × 0.96875 = 1860.
  EXPECT_NEAR(fit.SafeArea->rect().height, 1920, 0.01f);
  // The middle of -940 and 920 is -10.
  EXPECT_NEAR(fit.SafeArea->localPosition().y, -10, 0.01f);  // centred between the two insets
  fit.BottomMargin = false;
  // The flag is read by the call itself, so no frame is needed. The bottom drops to -1000 while
  // the top stays at 920, which makes the height 1920.
  safe = fit.SafeRect(1, {-540, -1000, 1080, 2000});
  EXPECT_FLOAT_EQ(safe.y, -1000);
  EXPECT_FLOAT_EQ(safe.height, 1920);
}

TEST_F(FirstStartTest, ContradictoryLimitsAreLoggedAndChangeNothing) {
  engine::LogCapture capture;
  ScreenFit& fit = *ScreenFit::Ins;
  // As height over width, Tall is about 1.33 and Wide about 2.17, so no display ratio can meet
  // both limits.
  fit.Tall = {3, 4};
  fit.Wide = {1125, 2436};
  engine::Screen::SetSize(1080, 2400);
  Tick();
  // The earlier height is kept; a fit with workable limits would have changed it for this taller
  // display.
  EXPECT_NEAR(fit.GameArea->rect().height, 1920, 0.01f);
  ASSERT_FALSE(capture.Errors().empty());
  EXPECT_EQ(capture.Errors().front(), "ScreenFit: Tall rate < Wide rate!");
}

TEST_F(FirstStartTest, ContradictoryLimitsAreLoggedOncePerDisplaySizeNotEveryFrame) {
  engine::LogCapture capture;
  ScreenFit& fit = *ScreenFit::Ins;
  fit.Tall = {3, 4};
  fit.Wide = {1125, 2436};
  engine::Screen::SetSize(1080, 2400);
  // Thirty frames at one size give a single error, so a failed fit is remembered for its size like
  // a successful one.
  Tick(30);
  EXPECT_EQ(capture.Errors().size(), 1u);
  engine::Screen::SetSize(1080, 2000);  // a new size is a new fit, and the same complaint
  Tick(30);
  EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST_F(FirstStartTest, FullScreenReachesPastTheSafeAreaOnTheFlaggedSides) {
  engine::Screen::OverrideSafeArea(engine::Rect{0, 60, 1080, 1860});
  engine::Screen::SetSize(1080, 2000);
  Tick();
  engine::GameObject* header = engine::GameObject::Create("Header", &ScreenFit::Ins->SafeArea->gameObject());
  FullScreen* full = header->AddComponent<FullScreen>();
  full->ExtendToTop = true;
  // Applied directly, so the element can be measured without running another frame.
  full->Apply();
  // In game-area units: the safe area runs from -940 to 920, the game area to 1000 at the top.
  const engine::Affine2 toArea =
      ScreenFit::Ins->GameArea->LocalToWorld().Inverse() * header->transform().LocalToWorld();
  const engine::Rect r = header->transform().rect();
  // The safe area is shifted and scaled, so the element's own corners are carried through world
  // space into game-area units before they are compared.
  const engine::Vector2 low = toArea.Apply({r.x, r.y}), high = toArea.Apply({r.x + r.width, r.y + r.height});
  EXPECT_NEAR(low.y, -940, 0.05f);
  // Only the top is flagged, so it alone moves, from 920 to 1000. Left and right have no inset
  // here and already lie on the area's edges.
  EXPECT_NEAR(high.y, 1000, 0.05f);
  EXPECT_NEAR(low.x, -540, 0.05f);
  EXPECT_NEAR(high.x, 540, 0.05f);
}

// The main stack's update listener: the patch state it keeps, and its log lines.
TEST_F(ReturningPlayerTest, UpdateListenerKeepsThePatchState) {
  std::vector<std::string> lines;
  // The lambda captures nothing and receives the vector through the untyped pointer, so the vector
  // must outlive the sink.
  engine::Log::SetSink([](engine::Log::Level, std::string_view line,
                          void* out) { static_cast<std::vector<std::string>*>(out)->emplace_back(line); },
                       &lines);
  ModMenu& menu = *ModMenu::Ins;
  // hasPatch goes from 0 to 1 when a patch is found, to 2 when the update passes, and back to 0 in
  // RestartIfUpdate. Passing without a find does not move it.
  menu.OnPassUpdate();  // nothing found before: stays 0
  EXPECT_EQ(menu.hasPatch, 0);
  menu.OnFindPatchUpdate("fixes", 1.5f, 7);
  EXPECT_EQ(menu.hasPatch, 1);
  EXPECT_EQ(menu.HotVersion, 7);
  menu.OnPassUpdate();
  EXPECT_EQ(menu.hasPatch, 2);
  menu.RestartIfUpdate();
  EXPECT_EQ(menu.hasPatch, 0);
  menu.OnError("timeout");
  // Removed before the checks and before the vector goes out of scope, so no later log line is
  // written to it.
  engine::Log::SetSink(nullptr, nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Find patch: fixes, 1.5"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "热更新出错"), lines.end());
}

// Each flag moves its own side of the element out to the game area's edge, and only that side. In
// game-area units the safe area of a 1080 x 2000 display with these insets runs from -500 to 500
// and from -940 to 920; the game area from -540 to 540 and from -1000 to 1000.
TEST_F(FirstStartTest, FullScreenMovesEachFlaggedSideToTheGameAreasEdge) {
  // 40 pixels are cut off on the left and, as 40 + 1000 leaves 40 of 1080, on the right as well;
  // here all four sides have room to extend.
  engine::Screen::OverrideSafeArea(engine::Rect{40, 60, 1000, 1860});
  engine::Screen::SetSize(1080, 2000);
  Tick();
  struct Case {
    bool top, bottom, left, right;
    float low_x, low_y, high_x, high_y;
  };
  // The row without flags gives the safe area itself as the baseline. In the next four, one number
  // differs from it, and the last row shows that the flags combine.
  for (const Case& c : {Case{false, false, false, false, -500, -940, 500, 920},
                        Case{true, false, false, false, -500, -940, 500, 1000},
                        Case{false, true, false, false, -500, -1000, 500, 920},
                        Case{false, false, true, false, -540, -940, 500, 920},
                        Case{false, false, false, true, -500, -940, 540, 920},
                        Case{true, true, true, true, -540, -1000, 540, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.top << c.bottom << c.left << c.right);
    engine::GameObject* element =
        engine::GameObject::Create("Element", &ScreenFit::Ins->SafeArea->gameObject());
    FullScreen* full = element->AddComponent<FullScreen>();
    full->ExtendToTop = c.top;
    full->ExtendToBottom = c.bottom;
    full->ExtendToLeft = c.left;
    full->ExtendToRight = c.right;
    full->Apply();
    const engine::Affine2 toArea =
        ScreenFit::Ins->GameArea->LocalToWorld().Inverse() * element->transform().LocalToWorld();
    const engine::Rect r = element->transform().rect();
    const engine::Vector2 low = toArea.Apply({r.x, r.y}),
                          high = toArea.Apply({r.x + r.width, r.y + r.height});
    EXPECT_NEAR(low.x, c.low_x, 0.05f);
    EXPECT_NEAR(low.y, c.low_y, 0.05f);
    EXPECT_NEAR(high.x, c.high_x, 0.05f);
    EXPECT_NEAR(high.y, c.high_y, 0.05f);
    // Each case has its own element, so no flag set earlier carries over.
    engine::GameObject::Destroy(element);
  }
}

// A dialog's back button: one step back on the main stack.
TEST_F(ReturningPlayerTest, MenuBackButtonClosesTheTopmostGroup) {
  ASSERT_EQ(ModMenu::Ins->Pages().back().Groups.size(), 1u);
  // The new group joins the list's page instead of opening another, so the last page then holds
  // two.
  auto group = ModMenu::Ins->Overlay({"UI/AlphaBlock"}, {});
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(ModMenu::Ins->Pages().back().Groups.size(), 2u);
  engine::GameObject* close = engine::GameObject::Create("Close", group->Items[0].Instance.get());
  close->AddComponent<MenuBackBtn>();
  // A reference that tests false once the object is destroyed; taken before the press so the
  // object can still be asked about afterwards.
  const engine::Ref<engine::GameObject> block = group->Items[0].Instance;
  Click(close);
  EXPECT_EQ(ModMenu::Ins->Pages().back().Groups.size(), 1u);
  // The group leaves the stack with the press, but its object is checked only after a frame has
  // run.
  Tick();
  EXPECT_FALSE(block);  // closed for good, not only hidden
  EXPECT_TRUE(DifficultyBoard::Ins);
}

}  // namespace
}  // namespace bombclear::test
