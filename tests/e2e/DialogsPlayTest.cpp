// The dialogs around a round, played as a player plays them: the revive offer taken and declined,
// pause and a new level, the sound switch, and a language change that restarts the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "board/Defines.h"
#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/gamecenter/PelGameCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Vibration.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "foundation/localization/Localization.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "screens/GameOverBoard.h"
#include "screens/GuideBoard.h"
#include "screens/ModMenu.h"
#include "screens/PauseBoard.h"
#include "screens/SettingsBoard.h"
#include "screens/SettingsOutBoard.h"
#include "screens/WatchAdVideoBoard.h"
#include "screens/audio/AudioManager.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/FileText.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Localization::LanguageEnum;

// Taps on the dialogs' widgets, and the game's log file.
class DialogsFlowTest : public GameFixture {
 protected:
  std::string Tap(const engine::Component* screen, const std::string& path) {
    engine::GameObject* object = Find(screen, path);
    return object != nullptr ? "tap " + AtObject(*object) + "\n" : "";
  }

  std::string Log() const { return support::ReadFile(dataDir / "bombclear.log"); }
};

// Difficulty 0 with a mine at (0, 0), one at (9, 7) and a wall across row 6.
class DialogsPlayTest : public DialogsFlowTest {
 protected:
  void SetUp() override {
    DialogsFlowTest::SetUp();
    if (HasFatalFailure()) return;
    PlaceMines({{0, 0}, {9, 7}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}});
  }

  // A round running for more than five seconds, then a dig on the mine at (0, 0): the revive offer.
  void DigAMineLate() { Play("tap " + At(3, 4) + "\nwait 6.2\ntap " + At(0, 0) + "\nwait 0.1"); }
};

TEST_F(DialogsPlayTest, ReviveWatchedToTheEndFlagsTheMineAndPlayGoesOn) {
  DigAMineLate();
  ASSERT_TRUE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(board().curRunState, GameRunState::Pause);
  Play(Tap(WatchAdVideoBoard::Ins.get(), "Panel/Watch") + "wait 1\nscreenshot " +
       (dataDir / "video.png").string());
  EXPECT_EQ(engine::Time::timeScale(), 0);  // the game stands still while the video plays
  const engine::GameObject* placement =
      engine::SceneManager::PersistentScene().Find("DesktopAds(AUTO)/Video/Card/Placement");
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->GetComponent<engine::Text>()->text(), "placement: game_resurrence");
  EXPECT_TRUE(WatchAdVideoBoard::Ins);
  Play("wait 5");  // the simulated video runs five seconds and answers "Status" true
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(Cell(0, 0).elementState, ElementState::Flaged);
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
  EXPECT_FALSE(AudioManager::Ins->MusicPlayer->Source()->mute());
  const float clock = board().curCountDown;
  Play("tap " + At(2, 2) + "\nwait 1.1");
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::Opened);  // play goes on
  EXPECT_GT(board().curCountDown, clock);
  EXPECT_NE(Log().find("摸到炸弹"), std::string::npos);
}

TEST_F(DialogsPlayTest, ReviveDeclinedEndsTheRoundLost) {
  DigAMineLate();
  ASSERT_TRUE(WatchAdVideoBoard::Ins);
  Play("wait 3.1\n" + Tap(WatchAdVideoBoard::Ins.get(), "Panel/Close") + "wait 1.2");
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(board().curRunState, GameRunState::Over);
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::Bomb);
  ASSERT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(GameOverBoard::Ins->resultText->text(), "Boom! You hit a mine");
  EXPECT_EQ(GameOverBoard::Ins->bestTimeText->text(), "--");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_easyBestTime", -1), -1);  // a loss sets no record
  Play("screenshot " + (dataDir / "lost.png").string());
}

TEST_F(DialogsPlayTest, ReplayOnTheRoundEndStartsTheSameSizeOnTheSameScreen) {
  Play("tap " + At(3, 4) + "\nwait 0.5\ntap " + At(0, 0) + "\nwait 1.2");  // lost at once: no offer
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  ASSERT_TRUE(GameOverBoard::Ins);
  GameBoard* screen = GameBoard::Ins.get();
  Play(Tap(GameOverBoard::Ins.get(), "Panel/Replay") + "wait 0.2");
  EXPECT_FALSE(GameOverBoard::Ins);
  EXPECT_EQ(GameBoard::Ins.get(), screen);
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_EQ(board().row * board().column, 8 * 10);
  EXPECT_EQ(Cell(3, 4).elementState, ElementState::NotOpened);
}

TEST_F(DialogsPlayTest, TheRoundEndTellsTheGameCentreTheDayWasReallyPlayed) {
  const auto validDays = [] {
    int count = 0;
    // Held here: a range-for over `*PendingRecords()` would walk an array whose reference dies
    // before the loop's first step.
    const PelPlugin::Data::Json::JArrayRef records = PelPlugin::PelGameCenter::PendingRecords();
    for (const auto& record : *records) {
      const PelPlugin::Data::Json::JObjectRef object = record->GetObject();
      if (object && (*object)["type"]->OptString() == "valid") ++count;
    }
    return count;
  };
  EXPECT_EQ(validDays(), 0);
  Play("tap " + At(3, 4) + "\nwait 0.5\ntap " + At(0, 0) + "\nwait 1.2");  // lost at once: no offer
  ASSERT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(validDays(), 1);
}

TEST_F(DialogsPlayTest, ReviveLeftAloneDeclinesItself) {
  DigAMineLate();
  ASSERT_TRUE(WatchAdVideoBoard::Ins);
  Play("wait 12.6");  // about eleven seconds, then the second of the board's zoom
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  EXPECT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(board().curRunState, GameRunState::Over);
}

TEST_F(DialogsPlayTest, PauseThenNewGameChoosesAnotherLevelOnTheSameInGameScreen) {
  Play("tap " + At(3, 4) + "\nwait 0.2");
  GameBoard* screen = GameBoard::Ins.get();
  ASSERT_NE(screen, nullptr);
  Play(Tap(screen, "Header/Row/Pause") + "wait 0.2");
  ASSERT_TRUE(PauseBoard::Ins);
  EXPECT_EQ(board().curRunState, GameRunState::Pause);
  Play(Tap(PauseBoard::Ins.get(), "Panel/NewGame") + "wait 0.2");
  EXPECT_FALSE(PauseBoard::Ins);
  ASSERT_TRUE(DifficultyBoard::Ins);
  Play(Tap(DifficultyBoard::Ins.get(), "Levels/Normal") + "wait 0.2");
  EXPECT_EQ(GameBoard::Ins.get(), screen);
  EXPECT_FALSE(DifficultyBoard::Ins);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 1);
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_EQ(board().row * board().column, 14 * 19);  // level 1: 14 columns, 19 rows, 30 mines
  EXPECT_EQ(board().NumberOfMine, 30);
}

TEST_F(DialogsPlayTest, PauseResumeLetsTheClockRunOn) {
  Play("tap " + At(3, 4) + "\nwait 2.1");
  Play(Tap(GameBoard::Ins.get(), "Header/Row/Pause") + "wait 3");
  const float paused = board().curCountDown;
  Play("wait 2");
  EXPECT_EQ(board().curCountDown, paused);  // the clock stands while paused
  Play(Tap(PauseBoard::Ins.get(), "Panel/Resume") + "wait 2.1");
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
  EXPECT_GE(board().curCountDown, paused + 2);
}

TEST_F(DialogsPlayTest, InGameSettingsConfirmedBeforeTheFirstDigStartsTheClock) {
  ASSERT_EQ(board().curRunState, GameRunState::Start);
  Play(Tap(GameBoard::Ins.get(), "Header/Row/Settings") + "wait 0.2");
  ASSERT_TRUE(SettingsBoard::Ins);
  EXPECT_EQ(board().curRunState, GameRunState::Start);  // only a running round pauses
  Play(Tap(SettingsBoard::Ins.get(), "Panel/OK") + "wait 2.1");
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
  EXPECT_GE(board().curCountDown, 2);
  EXPECT_EQ(Cell(3, 4).elementState, ElementState::NotOpened);  // no cell was opened
}

TEST_F(DialogsPlayTest, PauseBeforeTheFirstDigLeavesTheRoundWaiting) {
  Play(Tap(GameBoard::Ins.get(), "Header/Row/Pause") + "wait 0.2");
  ASSERT_TRUE(PauseBoard::Ins);
  Play(Tap(PauseBoard::Ins.get(), "Panel/Resume") + "wait 2.1");
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_EQ(board().curCountDown, 0);
}

TEST_F(DialogsPlayTest, SoundSwitchSilencesTheEffects) {
  struct Case {
    bool soundOn;
    int voices;
  };
  int cell = 0;
  for (const Case& c : {Case{true, 1}, Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.soundOn);
    Play(Tap(GameBoard::Ins.get(), "Header/Row/Settings") + "wait 0.2");
    ASSERT_TRUE(SettingsBoard::Ins);
    if (SettingsBoard::Ins->soundToggle->isOn() != c.soundOn) {
      Play(Tap(SettingsBoard::Ins.get(), "Panel/Sound/Switch") + "wait 0.1");
    }
    Play(Tap(SettingsBoard::Ins.get(), "Panel/OK") + "wait 0.1");
    EXPECT_FALSE(SettingsBoard::Ins);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_sound_on", -1), c.soundOn ? 1 : 0);
    AudioManager::Ins->MusicPlayer->Source()->Stop();
    Play("press " + At(8, cell++) + "\nwait 0.02");  // a press on a covered cell plays the key tone
    EXPECT_EQ(AudioManager::Ins->MusicPlayer->Source()->playingVoiceCount(), c.voices);
    Play("release\nwait 0.2");
  }
}

TEST_F(DialogsPlayTest, VibrationSwitchSilencesTheLongPressBuzz) {
  struct Case {
    bool vibrationOn;
    int buzzes;
  };
  int cell = 0;
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.vibrationOn);
    Play(Tap(GameBoard::Ins.get(), "Header/Row/Settings") + "wait 0.2");
    ASSERT_TRUE(SettingsBoard::Ins);
    if (SettingsBoard::Ins->pushToggle->isOn() != c.vibrationOn) {
      Play(Tap(SettingsBoard::Ins.get(), "Panel/Vibration/Switch") + "wait 0.1");
    }
    Play(Tap(SettingsBoard::Ins.get(), "Panel/OK") + "wait 0.1");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_viberate_on", -1), c.vibrationOn ? 1 : 0);
    engine::Vibration::ResetCount();
    Play("press " + At(3, cell++) + "\nwait 0.6\nrelease\nwait 0.1");  // a long press flags
    EXPECT_EQ(engine::Vibration::requestCount(), c.buzzes);
    EXPECT_EQ(Cell(3, cell - 1).elementState, ElementState::Flaged);
  }
}

// The player changes the language in the menu settings: the game restarts and comes back in it.
class LanguageChangeTest : public DialogsFlowTest {
 protected:
  LanguageChangeTest() { enterFirstLevel = false; }
};

TEST_F(LanguageChangeTest, ConfirmingAnotherLanguageRestartsTheGameInIt) {
  // A first game: through the guide's two pages to the difficulty list.
  ASSERT_TRUE(GuideBoard::Ins);
  Play(Tap(GuideBoard::Ins.get(), "Page1/Next") + "wait 0.2");
  Play(Tap(GuideBoard::Ins.get(), "Page2/Next") + "wait 0.2");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_firstGame", -1), 1);  // stored inverted: no longer the first
  ASSERT_TRUE(DifficultyBoard::Ins);
  const DifficultyBoard* before = DifficultyBoard::Ins.get();
  Play(Tap(DifficultyBoard::Ins.get(), "Settings") + "wait 0.2");
  ASSERT_TRUE(SettingsOutBoard::Ins);
  Play(Tap(SettingsOutBoard::Ins.get(), "Panel/Language/Dropdown") + "wait 0.2");
  Play(Tap(SettingsOutBoard::Ins.get(), "Panel/Language/Dropdown/Dropdown List/Content/Item 3: 日本語") +
       "wait 0.2");
  Play(Tap(SettingsOutBoard::Ins.get(), "Panel/OK") + "wait 0.3\nscreenshot " +
       (dataDir / "jp.png").string());
  EXPECT_EQ(PelPlugin::Security::PlayerPrefsAES::GetString("_curLanguage"), "jp");
  EXPECT_EQ(PelPlugin::Localization::Localization::Language(), LanguageEnum::jp);
  ASSERT_TRUE(DifficultyBoard::Ins);
  EXPECT_NE(DifficultyBoard::Ins.get(), before);  // a new scene, a new list
  EXPECT_FALSE(SettingsOutBoard::Ins);

  // Confirming again without a change does not restart.
  const DifficultyBoard* after = DifficultyBoard::Ins.get();
  Play(Tap(DifficultyBoard::Ins.get(), "Settings") + "wait 0.2");
  ASSERT_TRUE(SettingsOutBoard::Ins);
  EXPECT_EQ(Find(SettingsOutBoard::Ins.get(), "Panel/Sound/Label")->GetComponent<engine::Text>()->text(),
            "サウンド");
  Play(Tap(SettingsOutBoard::Ins.get(), "Panel/OK") + "wait 0.3");
  EXPECT_EQ(DifficultyBoard::Ins.get(), after);
}

// Each screen asks for the banner as it is shown. Every step takes the banner away first and then
// opens one screen the way a player does, so only that screen can have asked for it again.
class BannerRequestTest : public LanguageChangeTest {};  // from the first start, as a player comes

TEST_F(BannerRequestTest, EveryScreenAsksForTheBannerAsItIsShown) {
  const auto banner = [] {
    return engine::SceneManager::PersistentScene().Find("DesktopAds(AUTO)/Banner") != nullptr;
  };
  const auto hide = [] { PelPlugin::Client::Ins->Ads->HideBanner(); };
  ASSERT_TRUE(PelPlugin::Client::Ins && PelPlugin::Client::Ins->Ads);
  ASSERT_TRUE(GuideBoard::Ins);
  Play(Tap(GuideBoard::Ins.get(), "Page1/Next") + "wait 0.2");
  struct Step {
    const char* screen;
    std::function<std::string()> opens;   // the taps that show it
    std::function<std::string()> leaves;  // the taps that close it again, if any
  };
  const Step steps[] = {
      {"difficulty list", [&] { return Tap(GuideBoard::Ins.get(), "Page2/Next"); }, {}},
      {"menu settings", [&] { return Tap(DifficultyBoard::Ins.get(), "Settings"); },
       [&] { return Tap(SettingsOutBoard::Ins.get(), "Panel/Back"); }},
      {"in-game screen", [&] { return Tap(DifficultyBoard::Ins.get(), "Levels/Easy"); }, {}},
      {"pause", [&] { return Tap(GameBoard::Ins.get(), "Header/Row/Pause"); },
       [&] { return Tap(PauseBoard::Ins.get(), "Panel/Resume"); }},
      {"in-game settings", [&] { return Tap(GameBoard::Ins.get(), "Header/Row/Settings"); },
       [&] { return Tap(SettingsBoard::Ins.get(), "Panel/Back"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.screen);
    hide();
    Play("wait 0.1");
    ASSERT_FALSE(banner());
    const std::string taps = step.opens();
    ASSERT_FALSE(taps.empty());
    Play(taps + "wait 0.2");
    EXPECT_TRUE(banner());
    if (step.leaves) Play(step.leaves() + "wait 0.2");
  }
}

}  // namespace
}  // namespace bombclear::e2e
