/*
 * Checks MD5 digests of text, bytes and files against known values, and the comparison that
 * ignores letter case. The same input goes through all three forms, which must agree on one hex
 * text. A file that can't be read gives std::nullopt, not the digest of empty content.
 */
#include "foundation/storage/MD5Util.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/storage/Bytes.h"
#include "tests/foundation/storage/CipherVectors.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Security {
namespace {

void WriteRaw(const std::filesystem::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

TEST(MD5Util, MatchesOpensslForTextBytesAndFiles) {
  support::TempDir dir("md5");
  for (const auto& v : vectors::kMd5) {
    SCOPED_TRACE(testing::Message() << v.input.size() << " bytes");
    EXPECT_EQ(MD5Util::GetMD5(v.input), v.md5);
    EXPECT_EQ(MD5Util::GetMD5(AsBytes(v.input)), v.md5);
    // Opening the stream truncates the file, so one name serves all vectors, whatever their order
    // of length.
    WriteRaw(dir / "f", v.input);
    EXPECT_EQ(MD5Util::GetMD5ForFile(dir / "f"), v.md5);
  }
}

TEST(MD5Util, DigestsAFileLargerThanOneReadBuffer) {
  support::TempDir dir("md5");
  std::string content;
  // Makes 10000 × 10 = 100000 bytes, so the digest has to be carried over from one read to the
  // next.
  for (int i = 0; i < 10000; ++i) content += "0123456789";
  WriteRaw(dir / "big", content);
  EXPECT_EQ(MD5Util::GetMD5ForFile(dir / "big"), vectors::kMd5OfLargeFile);
}

TEST(MD5Util, UnreadableFileHasNoDigest) {
  support::TempDir dir("md5");
  EXPECT_EQ(MD5Util::GetMD5ForFile(dir / "missing"), std::nullopt);
}

TEST(MD5Util, EqualIgnoreCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  // In the last two rows the differing bytes are 0x20 apart, just like "A" and "a": "@" is 0x40
  // and "`" is 0x60. Folding case by that bit alone would wrongly call them equal; only ASCII
  // letters may be folded.
  const Case cases[] = {
      {"d41d8cd98f00b204e9800998ecf8427e", "D41D8CD98F00B204E9800998ECF8427E", true},
      {"d41d8cd98f00b204e9800998ecf8427e", "d41d8cd98f00b204e9800998ecf8427f", false},
      {"abc", "abcd", false},
      {"abcd", "abc", false},
      {"", "", true},
      {"@[`{", "`{@[", false},  // neighbours of the letter ranges are not letters
      {"\xc3\xa9", "\xc3\x89", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(MD5Util::EqualIgnoreCase(c.a, c.b), c.equal);
  }
}

}  // namespace
}  // namespace PelPlugin::Security
