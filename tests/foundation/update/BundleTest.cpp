/*
 * Pins down the byte format of a Bundle and the rules for the names it holds. Entries go in
 * through Add, become bytes in Write and come back through Read, which must refuse damaged input
 * and give a reason. Names inside a bundle are single file names, while the SafePath test covers
 * relative paths, which may have several parts.
 */
#include "foundation/update/Bundle.h"

#include <gtest/gtest.h>

#include "foundation/update/SafePath.h"

namespace PelPlugin::Update {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Item has to stay the first entry, with its four-letter name: the header test below patches bytes
// at offsets counted from it.
Bundle Sample() {
  Bundle bundle;
  EXPECT_TRUE(bundle.Add(BundleEntryKind::Template, "Item", R"({"name":"Item"})"));
  EXPECT_TRUE(bundle.Add(BundleEntryKind::Text, "ScriptText", "文本"));
  // The explicit length is needed because the data starts with a NUL, where a plain C string would
  // end.
  EXPECT_TRUE(bundle.Add(BundleEntryKind::Bytes, "blob", std::string("\0\xff\x01", 3)));
  return bundle;
}

TEST(BundleTest, WriteThenReadKeepsEveryEntry) {
  const auto written = Sample().Write();
  std::string error;
  const auto read = Bundle::Read(written, &error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->Entries().size(), 3u);
  EXPECT_EQ(read->Find("Item", BundleEntryKind::Template)->data, R"({"name":"Item"})");
  EXPECT_EQ(read->Find("ScriptText", BundleEntryKind::Text)->data, "文本");
  EXPECT_EQ(read->Find("blob", BundleEntryKind::Bytes)->data, std::string("\0\xff\x01", 3));
  // The kind is part of the lookup, so a name stored as a template is not found as a text.
  EXPECT_EQ(read->Find("Item", BundleEntryKind::Text), nullptr);
}

TEST(BundleTest, LayoutIsLittleEndianWithMagicAndVersion) {
  Bundle bundle;
  bundle.Add(BundleEntryKind::Text, "a", "xy");
  // After the 12 header bytes comes the entry: one byte of kind, two of name length, the name,
  // four of data length, the data.
  const std::vector<uint8_t> expected = {'B', 'C', 'B', 'N', 1, 0, 0, 0, 1,   0,  0, 0,  // header
                                         2,   1,   0,   'a', 2, 0, 0, 0, 'x', 'y'};
  EXPECT_EQ(bundle.Write(), expected);
}

TEST(BundleTest, EveryTruncationIsRefused) {
  const auto whole = Sample().Write();
  // The loop stops one byte short of the whole, since the full length is the one that must be
  // readable.
  for (size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(Bundle::Read(std::span(whole).first(length))) << length;
  }
}

TEST(BundleTest, HostileHeadersAreRefusedWithAReason) {
  const auto good = Sample().Write();
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    auto copy = good;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<long>(at));
    return copy;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  // The offsets follow the layout above: version at 4, flags at 6, entry count at 8, first kind at
  // 12, its name length at 13. The name Item fills 15 to 18, which puts the data length at 19.
  const Case cases[] = {
      {"bad magic", patched(0, {'X'})},
      {"future version", patched(4, {2})},
      {"unknown flags", patched(6, {1})},
      {"huge entry count", patched(8, {0xff, 0xff, 0xff, 0xff})},
      {"unknown kind", patched(12, {9})},
      {"empty name", patched(13, {0, 0})},
      {"name length past the end", patched(13, {0xff, 0xff})},
      {"data length past the end", patched(19, {0xff, 0xff, 0xff, 0x7f})},
      {"trailing bytes", trailing},
      {"path separator in a name", Bytes(std::string("BCBN\1\0\0\0\1\0\0\0\2\3\0a/b\0\0\0\0", 22))},
      {"dot-dot name", Bytes(std::string("BCBN\1\0\0\0\1\0\0\0\2\2\0..\0\0\0\0", 21))},
      {"duplicate entry", Bytes(std::string("BCBN\1\0\0\0\2\0\0\0\2\1\0a\0\0\0\0\2\1\0a\0\0\0\0", 26))},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Bundle::Read(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(BundleTest, AddRefusesNamesThatAreNotPlainFileNames) {
  Bundle bundle;
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "/abs"}) {
    std::string error;
    EXPECT_FALSE(bundle.Add(BundleEntryKind::Text, name, "x", &error)) << name;
    EXPECT_FALSE(error.empty());
  }
  // A refused Add must leave no trace of the entry behind.
  EXPECT_TRUE(bundle.Entries().empty());
}

TEST(SafePathTest, ContainedRelativePaths) {
  // Dots matter only when they make up a whole part of the path, so a..b/c is accepted and a/../b
  // is not.
  const std::pair<const char*, bool> cases[] = {
      {"Widget/Item", true}, {"Config.json", true}, {"a..b/c", true}, {"", false},
      {"/etc", false},       {"a/../b", false},     {"..", false},    {"a/", false},
      {"a//b", false},       {"a\\b", false},       {"./a", false},
  };
  for (const auto& [path, ok] : cases) EXPECT_EQ(IsContainedRelativePath(path), ok) << path;
  EXPECT_FALSE(IsContainedRelativePath(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace PelPlugin::Update
