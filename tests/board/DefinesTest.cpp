/*
 * Checks what Defines reads when a setting is missing, has an unusual value or was stored as
 * another type, and that its setters reach the preference file. Tests put raw values into
 * PlayerPrefs and read them through Defines, or go the other way round.
 */
#include "board/Defines.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace bombclear {
namespace {

using engine::PlayerPrefs;

// Each test opens a preference file in a temporary directory of its own, so a setting reads as its
// default until the test itself writes it.
class DefinesTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Open(dir / "prefs.db"); }
  void TearDown() override { PlayerPrefs::Close(); }
  support::TempDir dir{"bombclear-defines"};
};

// The defaults have to agree with one another: the text "6*8" belongs to row 6 and column 8.
// FirstGame is true with nothing stored.
TEST_F(DefinesTest, FreshInstallationReadsTheDefaults) {
  EXPECT_EQ(Defines::Difficulty(), 0);
  EXPECT_EQ(Defines::MaxDifficulty(), 0);
  EXPECT_EQ(Defines::CurDifficulty(), 0);
  EXPECT_EQ(Defines::CompleteDiff(), 0);
  EXPECT_EQ(Defines::Row(), 6);
  EXPECT_EQ(Defines::Column(), 8);
  EXPECT_FLOAT_EQ(Defines::Bombs(), 0.15f);
  EXPECT_EQ(Defines::CellsAndBombs(), "6*8");
  EXPECT_TRUE(Defines::Sound_On());
  EXPECT_TRUE(Defines::Viberate_On());
  EXPECT_EQ(Defines::GameTime(), 0);
  EXPECT_FALSE(Defines::IsCustom());
  EXPECT_TRUE(Defines::FirstGame());
  EXPECT_EQ(Defines::EasyBestTime(), 0);
  EXPECT_EQ(Defines::NormalBestTime(), 0);
  EXPECT_EQ(Defines::HardBestTime(), 0);
  EXPECT_EQ(Defines::ExpertBestTime(), 0);
}

// The getters compare with one exact number instead of testing for non-zero: a stored 2 or -1
// leaves the sound off, and a stored 5 means that the first game is over.
TEST_F(DefinesTest, SwitchesReadTrueOnlyForExactlyOneAndFirstGameOnlyForZero) {
  struct Case {
    const std::string& key;
    bool (*read)();
    int stored;
    bool expected;
  };
  const Case cases[] = {
      {Defines::sound_on, Defines::Sound_On, 1, true},
      {Defines::sound_on, Defines::Sound_On, 2, false},
      {Defines::sound_on, Defines::Sound_On, 0, false},
      {Defines::sound_on, Defines::Sound_On, -1, false},
      {Defines::viberate_on, Defines::Viberate_On, 1, true},
      {Defines::viberate_on, Defines::Viberate_On, 7, false},
      {Defines::isCustom, Defines::IsCustom, 1, true},
      {Defines::isCustom, Defines::IsCustom, 3, false},
      {Defines::firstGame, Defines::FirstGame, 0, true},
      {Defines::firstGame, Defines::FirstGame, 1, false},
      {Defines::firstGame, Defines::FirstGame, 5, false},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected) << c.key << " = " << c.stored;
  }
}

TEST_F(DefinesTest, SettersStoreTheDocumentedIntegers) {
  Defines::SetFirstGame(false);
  EXPECT_EQ(PlayerPrefs::GetInt("_firstGame"), 1);
  EXPECT_FALSE(Defines::FirstGame());
  Defines::SetFirstGame(true);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("_firstGame", -1), 0);
  Defines::SetSound_On(false);
  EXPECT_EQ(PlayerPrefs::GetInt("_sound_on", -1), 0);
  Defines::SetViberate_On(true);
  EXPECT_EQ(PlayerPrefs::GetInt("_viberate_on"), 1);
  Defines::SetBombs(0.187f);
  EXPECT_EQ(Defines::Bombs(), 0.187f);
  Defines::SetCellsAndBombs("20*27");
  EXPECT_EQ(PlayerPrefs::GetString("_cellsandbombs"), "20*27");
}

// Nothing is converted between types: the string "2" does not become difficulty 2, and the integer
// 3 does not become a ratio of 3.0. The getter falls back to its default as if the key were
// missing.
TEST_F(DefinesTest, ValuesStoredUnderAnotherTypeReadAsDefaults) {
  PlayerPrefs::SetString("_difficulty", "2");
  PlayerPrefs::SetInt("_bombs", 3);
  PlayerPrefs::SetFloat("_cellsandbombs", 1.5f);
  PlayerPrefs::SetString("_sound_on", "1");
  EXPECT_EQ(Defines::Difficulty(), 0);
  EXPECT_FLOAT_EQ(Defines::Bombs(), 0.15f);
  EXPECT_EQ(Defines::CellsAndBombs(), "6*8");
  EXPECT_TRUE(Defines::Sound_On());
}

TEST_F(DefinesTest, EveryWriteIsInTheStoreAtOnce) {
  Defines::SetDifficulty(3);
  Defines::SetExpertBestTime(75);
  // No save call stands between the setters and Close, and the same file is opened again, so the
  // values have to come back from the file.
  PlayerPrefs::Close();
  PlayerPrefs::Open(dir / "prefs.db");
  EXPECT_EQ(Defines::Difficulty(), 3);
  EXPECT_EQ(Defines::ExpertBestTime(), 75);
}

}  // namespace
}  // namespace bombclear
