/*
 * Pins the key and the value type under which Defines keeps each setting in PlayerPrefs. Each
 * table row ties a key to its getter, setter and key constant, and the loops test both directions:
 * written by the setter and read from the store, then written to the store and read by the getter.
 * A setter and a getter that agreed on a wrong key would pass a plain round trip, but not this.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/Defines.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace bombclear {
namespace {

using engine::PlayerPrefs;

// Every player's settings and records sit under these stored keys: a key written differently by a
// new version loses them. The keys are spelled out here, not taken from the code's constants.
class DefinesStoredKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Open(dir / "prefs.db"); }
  void TearDown() override { PlayerPrefs::Close(); }
  // As a member, the directory exists before SetUp opens the file in it and still exists when
  // TearDown closes it.
  support::TempDir dir{"bombclear-defines-keys"};
};

TEST_F(DefinesStoredKeysTest, EveryIntegerSettingIsStoredAndReadUnderItsKey) {
  const struct {
    const char* key;
    int (*get)();
    void (*set)(int);
    const std::string& field;
  } cases[] = {
      {"_difficulty", Defines::Difficulty, Defines::SetDifficulty, Defines::difficulty},
      {"_maxDifficult", Defines::MaxDifficulty, Defines::SetMaxDifficulty, Defines::maxDifficult},
      {"_curDifficult", Defines::CurDifficulty, Defines::SetCurDifficulty, Defines::curDifficult},
      {"_completeDiff", Defines::CompleteDiff, Defines::SetCompleteDiff, Defines::completeDiff},
      {"_row", Defines::Row, Defines::SetRow, Defines::_row},
      {"_column", Defines::Column, Defines::SetColumn, Defines::_column},
      {"_gametime", Defines::GameTime, Defines::SetGameTime, Defines::gametime},
      {"_easyBestTime", Defines::EasyBestTime, Defines::SetEasyBestTime, Defines::easyBestTime},
      {"_normalBestTime", Defines::NormalBestTime, Defines::SetNormalBestTime, Defines::normalBestTime},
      {"_hardBestTime", Defines::HardBestTime, Defines::SetHardBestTime, Defines::hardBestTime},
      {"_expertBestTime", Defines::ExpertBestTime, Defines::SetExpertBestTime, Defines::expertBestTime},
  };
  // The value grows with each row, 101 for the first key and 102 for the second, so a getter or
  // setter bound to a neighbour's key cannot pass by coincidence.
  int value = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.field, c.key);
    c.set(++value);
    // The default of -1 is a value no row writes, so a missing key cannot look like a stored one.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), value);
    // A record kept by an earlier version of the game reads back.
    PlayerPrefs::SetInt(c.key, value + 1000);
    EXPECT_EQ(c.get(), value + 1000);
  }
}

TEST_F(DefinesStoredKeysTest, SwitchesAreIntegersUnderTheirKeys) {
  const struct {
    const char* key;
    bool (*get)();
    void (*set)(bool);
    const std::string& field;
    // The integer that stands for true. It is 0 for _firstGame, whose meaning is inverted in the
    // store.
    int storedForTrue;
  } cases[] = {
      {"_sound_on", Defines::Sound_On, Defines::SetSound_On, Defines::sound_on, 1},
      {"_viberate_on", Defines::Viberate_On, Defines::SetViberate_On, Defines::viberate_on, 1},
      {"_isCustom", Defines::IsCustom, Defines::SetIsCustom, Defines::isCustom, 1},
      {"_firstGame", Defines::FirstGame, Defines::SetFirstGame, Defines::firstGame, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.field, c.key);
    c.set(true);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.storedForTrue);
    c.set(false);
    // Gives the other integer of the pair: 0 for the ordinary switches, 1 for _firstGame.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1 - c.storedForTrue);
    PlayerPrefs::SetInt(c.key, c.storedForTrue);
    EXPECT_TRUE(c.get());
  }
}

TEST_F(DefinesStoredKeysTest, MineRatioAndSizeTextAreStoredUnderTheirKeys) {
  EXPECT_EQ(Defines::_bombs, "_bombs");
  EXPECT_EQ(Defines::_cellsandbombs, "_cellsandbombs");
  Defines::SetBombs(0.187f);
  // Exact equality is intended: the store must return the very float it was given, without a
  // detour through rounded text.
  EXPECT_EQ(PlayerPrefs::GetFloat("_bombs", -1), 0.187f);
  PlayerPrefs::SetFloat("_bombs", 0.25f);
  EXPECT_EQ(Defines::Bombs(), 0.25f);
  Defines::SetCellsAndBombs("20*27");
  EXPECT_EQ(PlayerPrefs::GetString("_cellsandbombs"), "20*27");
  PlayerPrefs::SetString("_cellsandbombs", "9*9");
  EXPECT_EQ(Defines::CellsAndBombs(), "9*9");
}

}  // namespace
}  // namespace bombclear
