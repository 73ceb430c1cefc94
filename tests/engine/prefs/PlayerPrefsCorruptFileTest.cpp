/*
 * Checks that opening a store on a file that is not a usable store moves the file aside and starts
 * an empty one. Each case supplies a function that writes one kind of bad file; a shared test
 * opens it, compares the kept copy with the original bytes, then writes a value and reopens.
 * PlayerPrefs is one store for the whole process, so it has to be closed before the next test
 * opens its own, which TearDown does even after a failed assertion.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The bytes follow a fixed formula, so every run gets the same file: index 0 gives 13, index 1
// gives 7932 % 251 = 151.
void WriteGarbage(const fs::path& file) {
  std::string bytes;
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
  std::ofstream(file, std::ios::binary) << bytes;
}

// A store with enough keys to span many pages, cut in the middle.
void WriteTruncatedStore(const fs::path& file) {
  // Written through the store itself, so that the start of the file is genuine and only the
  // missing half is wrong. Closing comes before the cut, so no open connection touches the file
  // afterwards.
  PlayerPrefs::Open(file);
  for (int i = 0; i < 500; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
  PlayerPrefs::Close();
  fs::resize_file(file, fs::file_size(file) / 2);
}

// sqlite3_exec runs all statements in the string, which lets the callers create and fill a table
// in one call.
void WriteSqlite(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A sound SQLite file without a prefs table: being a readable database is not enough.
void WriteOtherDatabase(const fs::path& file) {
  WriteSqlite(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
}

// The right table name, but not our columns.
void WriteOtherPrefsTable(const fs::path& file) {
  WriteSqlite(
      file, "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES('key0', x'00');");
}

// `name` becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct CorruptCase {
  const char* name;
  void (*make)(const fs::path&);
};

class PlayerPrefsCorruptFile : public ::testing::TestWithParam<CorruptCase> {
 protected:
  void TearDown() override { PlayerPrefs::Close(); }
  support::TempDir dir_;
};

TEST_P(PlayerPrefsCorruptFile, IsMovedAsideAndAnEmptyStoreStarts) {
  const fs::path file = dir_ / "prefs.db";
  GetParam().make(file);
  // Read before opening, because Open moves the file away from this path.
  const std::string original = support::ReadFile(file);
  ASSERT_FALSE(original.empty());

  {
    // The inner scope ends this capture before the second one below starts.
    LogCapture log;
    PlayerPrefs::Open(file);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("moved it to"), std::string::npos) << log.Errors()[0];
  }
  ASSERT_TRUE(PlayerPrefs::IsOpen());
  // The truncated and the foreign prefs files were both written with "key0", so finding it would
  // mean that old content had leaked into the new store.
  EXPECT_FALSE(PlayerPrefs::HasKey("key0"));

  // The old file is kept, byte for byte, under a new name next to the store.
  std::vector<fs::path> movedAside;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) movedAside.push_back(entry.path());
  }
  ASSERT_EQ(movedAside.size(), 1u);
  EXPECT_TRUE(support::ReadFile(movedAside[0]) == original);  // not EXPECT_EQ: no dump of binary bytes

  // The new store works and opens cleanly next time.
  PlayerPrefs::SetInt("_difficulty", 2);
  PlayerPrefs::Close();
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("_difficulty"), 2);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerPrefsCorruptFile,
                         ::testing::Values(CorruptCase{"Garbage", WriteGarbage},
                                           CorruptCase{"Truncated", WriteTruncatedStore},
                                           CorruptCase{"OtherDatabase", WriteOtherDatabase},
                                           CorruptCase{"OtherPrefsTable", WriteOtherPrefsTable}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PlayerPrefsCorruptFileNames, ASecondCorruptFileDoesNotOverwriteTheFirst) {
  support::TempDir dir;
  for (int i = 0; i < 2; ++i) {
    // In the second round this overwrites the store that the first round created, so a bad file
    // stands under the same name again.
    WriteGarbage(dir / "prefs.db");
    LogCapture log;
    PlayerPrefs::OpenInDirectory(dir.Path());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    PlayerPrefs::Close();
  }
  // Also fails if closing the store leaves any side file in the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 3);  // the store and two kept files
}

TEST(PlayerPrefsCorruptFileNames, AnEmptyFileIsANewStore) {
  support::TempDir dir;
  // Leaves a file of zero bytes, which must count as new and not as damaged.
  std::ofstream(dir / "prefs.db").close();
  LogCapture log;
  PlayerPrefs::OpenInDirectory(dir.Path());
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_TRUE(log.Errors().empty());
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
