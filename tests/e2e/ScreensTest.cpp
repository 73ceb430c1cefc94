// The game's screens played as a player plays them: through scripted taps and keys on the real
// game, headless, checked by what it stored, what it logged and what it drew.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "board/Defines.h"
#include "engine/assets/AtlasLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "screens/GameOverBoard.h"
#include "screens/GuideBoard.h"
#include "screens/ModMenu.h"
#include "screens/TipPanel.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace bombclear::e2e {
namespace {

bool Near(engine::Color a, engine::Color b, float tolerance = 0.08f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class ScreensTest : public GameFixture {
 protected:
  std::string LogText() const { return support::ReadFile(dataDir / "bombclear.log"); }
  std::string Tap(const std::string& path) const {
    return "tap " + AtObject(*Find(GameBoard::Ins.get(), path));
  }
  // The pixel drawn at a point of an object's rectangle, (fx, fy) from its bottom-left corner as
  // fractions of its size.
  engine::Color PixelAt(const engine::GameObject& object, float fx = 0.5f, float fy = 0.5f) {
    auto frame = Frame();
    const engine::Vector2 centre = PointOf(object);
    const engine::Rect r = object.transform().rect();
    const float scale = engine::Screen::height() / 1920.0f;  // window pixels per design unit
    const float x = centre.x + (fx - 0.5f) * r.width * scale, y = centre.y - (fy - 0.5f) * r.height * scale;
    return frame->GetPixel(static_cast<int>(x), static_cast<int>(y));
  }
};

// A first start: the values a first game stores, the guide read through to its end, then the list
// with the levels above Normal locked.
class FirstStartTest : public ScreensTest {
 protected:
  FirstStartTest() { enterFirstLevel = false; }
  void SetUp() override {
    ScreensTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GuideBoard::Ins);
    ASSERT_FALSE(DifficultyBoard::Ins);
    for (const char* page : {"Page1/Next", "Page2/Next"}) {
      Play("tap " + AtObject(*Find(GuideBoard::Ins.get(), page)) + "\nwait 0.2");
    }
    EXPECT_NE(LogText().find("页面：2"), std::string::npos);
  }
  std::string TapEntry(const char* name) const {
    return "tap " + AtObject(*Find(DifficultyBoard::Ins.get(), std::string("Levels/") + name));
  }
};

TEST_F(FirstStartTest, LockedEntriesExplainThemselvesAndAnOpenOneStartsItsLevel) {
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_completeDiff", -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_curDifficult", -1), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_maxDifficult", -1), 3);
  ASSERT_TRUE(DifficultyBoard::Ins);
  // The list asked for the banner: the desktop plug-in shows its sample at the bottom.
  EXPECT_NE(engine::SceneManager::PersistentScene().Find("DesktopAds(AUTO)/Banner"), nullptr);
  Play(TapEntry("Expert") + "\nwait 0.3");
  ASSERT_TRUE(TipPanel::Ins);
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "Win a Normal game to unlock Hard");
  EXPECT_NE(LogText().find("compeltediff:1"), std::string::npos);
  // The tip's dark panel is drawn over the list, and gone after its two seconds.
  const engine::GameObject& tipBox = TipPanel::Ins->bg->gameObject();
  const engine::Color onTip = PixelAt(tipBox, 0.06f, 0.5f);  // left of the text
  EXPECT_LT(onTip.r + onTip.g + onTip.b, 1.0f);              // dark navy, over the grey card
  Play("wait 2");
  EXPECT_FALSE(Near(PixelAt(tipBox, 0.06f, 0.5f), onTip));
  EXPECT_FALSE(GameBoard::Ins);

  Play(TapEntry("Normal") + "\nwait 0.2");
  ASSERT_TRUE(GameBoard::Ins);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 1);
  EXPECT_EQ(board().elementsArray.rows() * board().elementsArray.columns(), 14 * 19);
  EXPECT_NE(LogText().find("难度:1"), std::string::npos);
}

TEST_F(FirstStartTest, AWonRoundStoresTheBestTimeAndUnlocksTheNextLevel) {
  Play(TapEntry("Normal") + "\nwait 0.2");  // 19 rows of 14
  ASSERT_TRUE(GameBoard::Ins);
  PlaceMines({{18, 13}});
  Play("tap " + At(18, 12) + "\nwait 3.2\ntap " + At(0, 0) + "\nwait 1.5");  // three seconds of play
  EXPECT_EQ(board().curRunState, GameRunState::Over);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_completeDiff", -1), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_normalBestTime", -1), 3);
  EXPECT_EQ(GameBoard::Ins->btnReStartImg->spriteName(), "i_emoji_win");
  ASSERT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(GameOverBoard::Ins->resultText->text(), "Well done! The board is clear");
  EXPECT_EQ(GameOverBoard::Ins->bestTimeText->text(), "00:03");
  Play("wait 2");
  EXPECT_FLOAT_EQ(board().curCountDown, 3);  // the clock stopped at the win
  // The dialog's new game: back to the list, the only page, with Hard open now.
  Play("tap " + AtObject(*Find(GameOverBoard::Ins.get(), "Panel/NewGame")) + "\nwait 0.3");
  ASSERT_TRUE(DifficultyBoard::Ins);
  EXPECT_FALSE(GameBoard::Ins);
  EXPECT_EQ(ModMenu::Ins->Pages().size(), 1u);
  EXPECT_TRUE(Find(DifficultyBoard::Ins.get(), "Levels/Hard/Open")->activeSelf());
  EXPECT_FALSE(Find(DifficultyBoard::Ins.get(), "Levels/Expert/Open")->activeSelf());
}

TEST_F(FirstStartTest, TheFirstLevelWonShowsItsBestTimeAndTheReplayButtonStartsAgain) {
  Play(TapEntry("Easy") + "\nwait 0.2");
  ASSERT_TRUE(GameBoard::Ins);
  GameBoard* screen = GameBoard::Ins.get();
  PlaceMines({{9, 7}});
  Play("tap " + At(0, 0) + "\nwait 1.5");  // won at once: under a second, no record
  ASSERT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(GameOverBoard::Ins->resultText->text(), "Well done! The board is clear");
  EXPECT_EQ(GameOverBoard::Ins->bestTimeText->text(), "--");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_completeDiff", -1), 1);  // Normal was open already
  // The face button does nothing in a finished round; the dialog's replay starts a new one.
  Play("tap " + AtObject(*Find(GameOverBoard::Ins.get(), "Panel/Replay")) + "\nwait 0.3");
  EXPECT_FALSE(GameOverBoard::Ins);
  EXPECT_EQ(GameBoard::Ins.get(), screen);
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_EQ(board().elementsArray.rows() * board().elementsArray.columns(), 8 * 10);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(Cell(x, y).elementState, ElementState::NotOpened) << x << "," << y;
  // A second win, after two seconds of play, sets the record.
  PlaceMines({{9, 7}});
  Play("tap " + At(9, 6) + "\nwait 2.2\ntap " + At(0, 0) + "\nwait 1.5");
  ASSERT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(GameOverBoard::Ins->bestTimeText->text(), "00:02");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_easyBestTime", -1), 2);
  // Back on the list, level 1 is open and level 2 still locked.
  Play("tap " + AtObject(*Find(GameOverBoard::Ins.get(), "Panel/NewGame")) + "\nwait 0.3");
  ASSERT_TRUE(DifficultyBoard::Ins);
  EXPECT_TRUE(Find(DifficultyBoard::Ins.get(), "Levels/Normal/Open")->activeSelf());
  EXPECT_TRUE(Find(DifficultyBoard::Ins.get(), "Levels/Hard/Locked")->activeSelf());
}

TEST_F(ScreensTest, TheFaceButtonStartsAFreshRoundAndTheFlagToolFlags) {
  PlaceMines({{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}});
  Play("tap " + At(8, 4) + "\nwait 1.5");
  ASSERT_EQ(board().curRunState, GameRunState::Runing);
  ASSERT_EQ(Cell(9, 0).elementState, ElementState::Opened);
  Play(Tap("Header/Row/Face") + "\nwait 0.2");
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_FLOAT_EQ(board().curCountDown, 0);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(Cell(x, y).elementState, ElementState::NotOpened) << x << "," << y;

  Play(Tap("Tools/flag") + "\nwait 0.1\ntap " + At(2, 2) + "\nwait 0.1");
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::Flaged);
  EXPECT_EQ(board().TotalBomb, 8);  // nine mines on this level, one flag
  Play(Tap("Tools/chanzi") + "\nwait 0.1\ntap " + At(3, 3) + "\nwait 0.1");
  EXPECT_NE(Cell(3, 3).elementState, ElementState::Flaged);
  // The flag tool's mark is drawn only while it is chosen: the dig tool has it now.
  const engine::GameObject& digTool = *Find(GameBoard::Ins.get(), "Tools/chanzi");
  const engine::Color withMark = PixelAt(digTool, 0.06f, 0.5f);  // the mark's rim, beside the icon
  Play(Tap("Tools/flag") + "\nwait 0.2");
  EXPECT_FALSE(Near(PixelAt(digTool, 0.06f, 0.5f), withMark, 0.02f));
}

TEST_F(ScreensTest, BackTwiceQuitsAndOnceOnlyShowsTheTip) {
  Play("key escape\nwait 2.5");  // the tip comes and goes
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "Press back again to quit");
  Play("key escape\nwait 0.5\nkey escape");
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_NE(LogText().find("Application: quit requested"), std::string::npos);
}

// The game started on a copy of its content that a case has damaged.
class BadContentTest : public FirstStartTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(engine::Resources::ContentDirectory(), content.Path(),
                          std::filesystem::copy_options::recursive);
    Damage(content.Path());
    engine::Resources::Clear();
    engine::AtlasLoader::Clear();
    engine::Resources::SetContentDirectory(content.Path());
    FirstStartTest::SetUp();
  }
  void TearDown() override {
    FirstStartTest::TearDown();
    engine::Resources::SetContentDirectory({});
    engine::Resources::Clear();
    engine::AtlasLoader::Clear();
  }
  virtual void Damage(const std::filesystem::path& dir) = 0;
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  // The error lines of the log.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    std::istringstream lines(LogText());
    for (std::string line; std::getline(lines, line);) {
      if (line.find("[E]") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  support::TempDir content{"bombclear-content"};
};

class BrokenInGameTemplate : public BadContentTest {
  void Damage(const std::filesystem::path& dir) override {
    Write(dir / "UI" / "GameBoard.json", "{\"name\": [1,");
  }
};

TEST_F(BrokenInGameTemplate, TheListStaysAndSaysWhy) {
  ASSERT_TRUE(DifficultyBoard::Ins);
  Play(TapEntry("Easy") + "\nwait 0.2");
  EXPECT_FALSE(GameBoard::Ins);
  EXPECT_TRUE(DifficultyBoard::Ins);  // the player is not left on an empty screen
  const std::string log = LogText();
  EXPECT_NE(log.find("template UI/GameBoard: "), std::string::npos);
  EXPECT_NE(log.find("UIMod: no template at \"UI/GameBoard\"; nothing is shown"), std::string::npos);
}

class TextTableWithoutAKey : public BadContentTest {
  void Damage(const std::filesystem::path& dir) override {
    std::string text = support::ReadFile(dir / "en" / "ScriptText.json");
    const size_t at = text.find("  \"UI_UNLOCK_HARD\"");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find('\n', at) + 1 - at);
    Write(dir / "en" / "ScriptText.json", text);
  }
};

TEST_F(TextTableWithoutAKey, TheTipShowsTheKeyAndTheLogSaysWhichIsMissing) {
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  Play(TapEntry("Hard") + "\nwait 0.2");
  ASSERT_TRUE(TipPanel::Ins);
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "UI_UNLOCK_HARD");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("UI_UNLOCK_HARD"), std::string::npos);
}

class LanguageWithoutItsLayoutTexts : public BadContentTest {
 protected:
  LanguageWithoutItsLayoutTexts() { setenv("LC_ALL", "ko_KR.UTF-8", 1); }
  ~LanguageWithoutItsLayoutTexts() override { unsetenv("LC_ALL"); }
  void Damage(const std::filesystem::path& dir) override {
    std::filesystem::remove(dir / "kr" / "UIPrefabText.json");
  }
};

TEST_F(LanguageWithoutItsLayoutTexts, TheGameStartsInThatLanguageWithTheLabelsKeys) {
  ASSERT_TRUE(DifficultyBoard::Ins);
  const auto* name = Find(DifficultyBoard::Ins.get(), "Levels/Easy/Open/Name")->GetComponent<engine::Text>();
  EXPECT_EQ(name->text(), "UI_SETTING_EASY");
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors()[0].find("UIPrefabText"), std::string::npos);
  Play(TapEntry("Hard") + "\nwait 0.2");  // the code's texts are there
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "보통 난이도에서 한 번 이기면 어려움이 열립니다");
}

}  // namespace
}  // namespace bombclear::e2e
