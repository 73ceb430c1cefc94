/*
 * Exercises DES-encrypted files by writing through one route and checking through another: raw
 * file content against a vector, or a raw write followed by an enciphered read. Text and byte
 * forms share the same on-disk format, Base64 text. A failed read gives std::nullopt and a failed
 * write gives false.
 */
#include "foundation/storage/DESFileUtil.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/foundation/storage/CipherVectors.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Security {
namespace {

constexpr std::string_view kKey = "tDeskey8";
constexpr std::string_view kIV = "desIV-08";

// The temporary stream is closed at the end of the statement, so the content is on disk before the
// caller reads it. Binary mode keeps line breaks unchanged.
void WriteRaw(const std::filesystem::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

class DESFileUtilTest : public testing::Test {
 protected:
  support::TempDir dir_{"desfile"};
  // Built from dir_, so it must stay declared after it.
  std::filesystem::path file_ = dir_ / "index.dat";
};

TEST_F(DESFileUtilTest, FileHoldsExactlyTheBase64Text) {
  // Picked by position, so inserting a row earlier in the vector table changes which text is
  // tested.
  const auto& v = vectors::kDes[11];  // the configuration-like text
  ASSERT_TRUE(DESFileUtil::WriteAllText(file_, v.plain, v.key, v.iv));
  EXPECT_EQ(support::ReadFile(file_), v.base64);
  EXPECT_EQ(DESFileUtil::ReadAllText(file_, v.key, v.iv), v.plain);
}

TEST_F(DESFileUtilTest, ReadsTextWrittenByOpensslWithItsLineBreak) {
  const auto& v = vectors::kDes[10];
  WriteRaw(file_, std::string(v.base64) + "\n");
  EXPECT_EQ(DESFileUtil::DefaultRead(file_, DESKey{std::string(v.key), std::string(v.iv)}), v.plain);
}

TEST_F(DESFileUtilTest, ByteFormsKeepBytesThatAreNotText) {
  const auto& v = vectors::kDesNotUtf8;
  ASSERT_TRUE(DESFileUtil::WriteAllBytes(file_, AsBytes(v.plain), v.key, v.iv));
  EXPECT_EQ(support::ReadFile(file_), v.base64);
  EXPECT_EQ(DESFileUtil::ReadAllBytes(file_, v.key, v.iv), ToBytes(v.plain));
  EXPECT_EQ(DESFileUtil::ReadAllText(file_, v.key, v.iv), std::nullopt);
}

TEST_F(DESFileUtilTest, RewritingReplacesTheWholeFile) {
  // The first text is the longer one on purpose: if the file weren't truncated, its tail would
  // remain after "short" and spoil the second read.
  ASSERT_TRUE(DESFileUtil::WriteAllText(file_, "a much longer first text than the second", kKey, kIV));
  ASSERT_TRUE(DESFileUtil::WriteAllText(file_, "short", kKey, kIV));
  EXPECT_EQ(DESFileUtil::ReadAllText(file_, kKey, kIV), "short");
}

TEST_F(DESFileUtilTest, FailuresAreReported) {
  EXPECT_EQ(DESFileUtil::ReadAllText(dir_ / "missing", kKey, kIV), std::nullopt);
  EXPECT_EQ(DESFileUtil::ReadAllBytes(dir_ / "missing", kKey, kIV), std::nullopt);

  WriteRaw(file_, "{\"Version\":3}");  // plain text where ciphertext belongs
  EXPECT_EQ(DESFileUtil::ReadAllText(file_, kKey, kIV), std::nullopt);

  EXPECT_FALSE(DESFileUtil::WriteAllText(dir_ / "no-such-dir" / "index.dat", "x", kKey, kIV));
  // The five-character key must be refused before the file is opened, so that no empty file is
  // left behind.
  EXPECT_FALSE(DESFileUtil::WriteAllText(dir_ / "bad-key.dat", "x", "short", kIV));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "bad-key.dat"));
}

}  // namespace
}  // namespace PelPlugin::Security
