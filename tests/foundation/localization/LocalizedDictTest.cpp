/*
 * Tests the text dictionary from the table files to the finished text. The LString loaders read a
 * table for the current language into the shared LocalizedDict, and LocalizedUtil::T looks up a
 * key, restores line breaks and fills in arguments. Failures do not throw: they show in the
 * returned text and in the captured error log, so the tests check both. The shared dictionary is
 * emptied by the fixture before and after each of its tests.
 */
#include "foundation/localization/LocalizedDict.h"

#include <gtest/gtest.h>

#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace {

using PelPlugin::Localization::LanguageEnum;
using PelPlugin::Localization::Localization;

class LocalizedDictTest : public l10n_test::LocalizationFixture {
 protected:
  // Counts log lines, not occurrences: each line adds 0 or 1.
  size_t ErrorsContaining(const std::string& part) const {
    size_t count = 0;
    for (const std::string& line : log_->Errors()) count += line.find(part) != std::string::npos;
    return count;
  }
};

TEST_F(LocalizedDictTest, LanguageCopyIsPreferredAndTheCommonOneServesTheRest) {
  Write("ScriptText.json", R"({"A": "common A", "B": "common B"})");
  Write("zh/ScriptText.json", R"({"A": "中文 A"})");
  Localization::Init(LanguageEnum::zh);
  ASSERT_TRUE(LString::Load_ScriptText());
  EXPECT_EQ(LocalizedUtil::T("A"), "中文 A");
  EXPECT_EQ(LocalizedUtil::T("B"), "B");  // the common copy was not loaded on top

  // Without this, loading A a second time would log a duplicate key, and the exact log check below
  // would fail.
  LocalizedDict::Ins().UnLoad();
  Localization::Init(LanguageEnum::jp);  // no jp copy
  ASSERT_TRUE(LString::Load_ScriptText());
  EXPECT_EQ(LocalizedUtil::T("A"), "common A");
  // The one error comes from looking up B above; falling back to the common table logs nothing.
  EXPECT_EQ(log_->Errors(), std::vector<std::string>{"没有找到相应的本地化字符串:B"});
}

TEST_F(LocalizedDictTest, LaterTableOverridesKeyByKeyWithOneErrorPerKey) {
  Write("en/ScriptText.json", R"({"SHARED": "from script", "ONLY_SCRIPT": "s"})");
  Write("en/UIPrefabText.json", R"({"SHARED": "from prefab", "ONLY_PREFAB": "p"})");
  Localization::Init(LanguageEnum::en);
  ASSERT_TRUE(LString::Load_ScriptText());
  ASSERT_TRUE(LString::Load_UIPrefabText());
  // Tables add up in load order, and for a shared key the later text wins.
  EXPECT_EQ(LocalizedUtil::T("SHARED"), "from prefab");
  EXPECT_EQ(LocalizedUtil::T("ONLY_SCRIPT"), "s");
  EXPECT_EQ(LocalizedUtil::T("ONLY_PREFAB"), "p");
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_EQ(log_->Errors()[0], "发现重复的keySHARED,将替换该key对应的值");
}

TEST_F(LocalizedDictTest, MissingTableLogsAndChangesNothing) {
  Localization::Init(LanguageEnum::kr);
  // The content folder is empty, so there is no common copy to fall back on either.
  EXPECT_FALSE(LString::Load_VeskText());
  EXPECT_TRUE(LocalizedDict::Ins().Dict.empty());
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_EQ(log_->Errors()[0], "没有找到当前语言对应的资源VeskText");
}

TEST_F(LocalizedDictTest, BadTablesAreReportedNotThrown) {
  struct Case {
    const char* json;
    std::vector<std::string> keptKeys;
  };
  // The text is parsed as a whole before keys are added, so a malformed table adds nothing. The
  // entries are then added in order up to the first that is not a string: A stays, N stops the
  // load, and C is not reached.
  const Case cases[] = {
      {R"({"A": "a", "B": )", {}},                 // malformed: nothing added
      {R"(["A", "a"])", {}},                       // not an object
      {R"({"A": "a", "N": 5, "C": "c"})", {"A"}},  // a number stops the load after A
      {"", {}},
  };
  for (const Case& c : cases) {
    // A dictionary of its own keeps the keys of one case out of the next.
    LocalizedDict dict;
    EXPECT_FALSE(dict.LoadText(c.json, "ScriptText")) << c.json;
    std::vector<std::string> keys;
    for (const auto& [key, text] : dict.Dict) keys.push_back(key);
    EXPECT_EQ(keys, c.keptKeys) << c.json;
  }
  // The log runs on through the loop, so one error naming the table for each case makes four.
  EXPECT_EQ(ErrorsContaining("ScriptText"), std::size(cases));
}

TEST_F(LocalizedDictTest, Lookups) {
  ASSERT_TRUE(LocalizedDict::Ins().LoadText(
      R"({"LINES": "A$$$B", "ARG": "Wait {0}s", "BRACES": "{{{0}}}", "EMPTY": "", "BAD": "{0} {1}",
          "TIME": "{0:00}:{1:00}", "RAW": "$$$$"})",
      "test"));
  struct Case {
    const char* key;
    std::vector<PelPlugin::Localization::FormatArg> args;
    const char* expected;
    bool logsError;
  };
  // In BRACES with the argument 1, each doubled brace becomes a single one and {0} becomes 1,
  // which gives "{1}". In RAW, the first three of the four signs form the line break and the
  // fourth remains. An empty text counts as missing, so EMPTY returns its key.
  const Case cases[] = {
      {"LINES", {}, "A\r\nB", false},
      {"ARG", {}, "Wait {0}s", false},  // no arguments: the text as it is
      {"ARG", {5}, "Wait 5s", false},
      {"BRACES", {}, "{{{0}}}", false},
      {"BRACES", {1}, "{1}", false},
      {"TIME", {3, 7}, "03:07", false},
      {"RAW", {}, "\r\n$", false},
      {"MISSING", {}, "MISSING", true},
      {"MISSING", {1}, "MISSING", true},
      {"missing", {}, "missing", true},
      {"lines", {}, "lines", true},  // keys are case-sensitive
      {"EMPTY", {}, "EMPTY", true},
      {"BAD", {1}, "{0} {1}", true},  // one argument for two marks: the text unformatted
  };
  for (const Case& c : cases) {
    // Errors accumulate over the cases, so only growth during this lookup counts.
    const size_t before = log_->Errors().size();
    EXPECT_EQ(LocalizedUtil::T(c.key, c.args), c.expected) << c.key;
    EXPECT_EQ(log_->Errors().size() > before, c.logsError) << c.key;
  }
  // One error for each of the two MISSING rows, so a missing key is reported at every lookup; the
  // lower-case row does not match.
  EXPECT_EQ(ErrorsContaining("没有找到相应的本地化字符串:MISSING"), 2u);
  EXPECT_EQ(LocalizedUtil::T("ARG", 2.5), "Wait 2.5s");
  EXPECT_EQ(LocalizedUtil::ToLocalized("TIME", 12, 0), "12:00");
  EXPECT_EQ(LocalizedUtil::ToLocalized("LINES"), "A\r\nB");
}

TEST_F(LocalizedDictTest, ArgumentsAreFormattedInTheCurrentCulture) {
  // The game's cultures agree on separators, so one that does not is set directly.
  ASSERT_TRUE(LocalizedDict::Ins().LoadText(R"({"N": "{0:N1}"})", "test"));
  PelPlugin::Localization::CultureInfo other;
  other.name = "test";
  other.decimalSeparator = ",";
  other.groupSeparator = " ";
  PelPlugin::Localization::CultureInfo::SetCurrent(other);
  // N1 groups the digits and keeps one decimal; the exact half in 12345.25 is rounded up to ,3.
  EXPECT_EQ(LocalizedUtil::T("N", 12345.25), "12 345,3");
  // Setting a language also replaces the culture that was set by hand.
  Localization::SetLanguage(LanguageEnum::kr);
  EXPECT_EQ(LocalizedUtil::T("N", 12345.25), "12,345.3");
}

TEST_F(LocalizedDictTest, UnLoadEmptiesTheTexts) {
  ASSERT_TRUE(LocalizedDict::Ins().LoadText(R"({"A": "a"})", "test"));
  LocalizedDict::Ins().UnLoad();
  EXPECT_EQ(LocalizedUtil::T("A"), "A");
}

// A break becomes one mark whether it is "\r\n", "\r" or "\n". Only "\r\n" counts as a pair, so
// "\n\r" is two breaks and gives two marks.
TEST(LocalizedUtilTest, NewLineMarks) {
  const std::pair<const char*, const char*> replaced[] = {
      {"a\r\nb", "a$$$b"}, {"a\rb", "a$$$b"},          {"a\nb", "a$$$b"},
      {"\n\r", "$$$$$$"},  {"a\r\n\r\nb", "a$$$$$$b"}, {"none", "none"},
  };
  for (const auto& [text, marked] : replaced)
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine(text), marked) << marked;
  // Three signs are needed for a break, so "$$" stays. Breaks come back as "\r\n", so only text
  // that used that form survives the round trip unchanged.
  EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b$$c$$$"), "a\r\nb$$c\r\n");
  EXPECT_EQ(LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine("x\r\ny")), "x\r\ny");
}

}  // namespace
