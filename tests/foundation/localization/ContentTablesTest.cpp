/*
 * Checks the packaged localization tables themselves rather than files made for a test. The set-up
 * points the content directory back at the real content, and Table() then switches the language
 * and parses one table into a map. Two tests compare these maps across the five languages, first
 * by key and then by argument marks, with zh as the reference. The last one goes through the
 * LString loaders and LocalizedUtil instead and expects an empty error log.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "foundation/json/Json.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace PelPlugin::Localization {
namespace {

using PelPlugin::Data::Json::JObject;

// zh has to stay first: the key test records the key sets on the zh pass and compares the later
// languages with them.
constexpr LanguageEnum kLanguages[] = {LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en,
                                       LanguageEnum::jp, LanguageEnum::kr};
constexpr const char* kTables[] = {"ScriptText", "UIPrefabText", "VeskText"};

// The shipped tables, read as the game reads them.
class ContentTablesTest : public l10n_test::LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    // The base set-up has just switched to an empty temporary folder; savedContent_ still holds
    // the directory that was in force before it.
    engine::Resources::SetContentDirectory(savedContent_);
  }

  // Key → text of one table of one language.
  std::map<std::string, std::string> Table(LanguageEnum language, const char* table) {
    // Leaves this language current, since the load looks in the current language's folder first.
    Localization::Init(language);
    const auto asset = LResources::Load(table, LResources::AssetType::Text);
    // Fatal gtest assertions need a void function, so a failure is recorded here and an empty map
    // returned.
    EXPECT_NE(asset, nullptr) << LanguageName(language) << "/" << table;
    std::map<std::string, std::string> texts;
    if (asset == nullptr) return texts;
    const auto root = JObject::Parse(asset->data);
    EXPECT_TRUE(root) << LanguageName(language) << "/" << table;
    if (!root) return texts;
    for (const auto& member : root->Members()) {
      texts[member.key] = member.value->AsString();
    }
    return texts;
  }

  // Returns the distinct marks, so order and repetition do not count: "{1} of {0}, {0}" gives {0}
  // and {1}. The format belongs to the mark, which makes {0:00} differ from {0}.
  static std::set<std::string> Marks(const std::string& text) {
    static const std::regex mark(R"(\{\d+(:[^}]*)?\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  }
};

TEST_F(ContentTablesTest, EveryLanguageHasEveryKeyInOneTable) {
  std::map<std::string, std::set<std::string>> keysOfTable;  // as English has them
  for (LanguageEnum language : kLanguages) {
    std::map<std::string, std::string> all;
    for (const char* table : kTables) {
      const auto texts = Table(language, table);
      std::set<std::string> keys;
      for (const auto& [key, text] : texts) {
        keys.insert(key);
        EXPECT_FALSE(text.empty()) << LanguageName(language) << " " << key;
        // emplace refuses a key that an earlier table of this language has already added.
        EXPECT_TRUE(all.emplace(key, text).second)
            << key << " is in two tables of " << LanguageName(language);
      }
      if (language == LanguageEnum::zh) {
        keysOfTable[table] = keys;
      } else {
        // Set equality fails on missing and on extra keys alike.
        EXPECT_EQ(keys, keysOfTable[table]) << LanguageName(language) << "/" << table;
      }
    }
    for (const char* key : LString::AllKeys) {
      EXPECT_EQ(all.count(key), 1u) << LanguageName(language) << " lacks " << key;
    }
    EXPECT_EQ(all.size(), LString::AllKeys.size())
        << LanguageName(language) << " has keys the game does not use";
  }
}

TEST_F(ContentTablesTest, TranslationsKeepTheArgumentMarks) {
  std::map<std::string, std::string> chinese;
  for (const char* table : kTables) {
    for (auto& [key, text] : Table(LanguageEnum::zh, table)) chinese[key] = text;
  }
  // Two known texts pin the reference, so the comparison below cannot pass merely because Marks
  // finds nothing.
  EXPECT_EQ(Marks(chinese["Tip_PUSH"]), (std::set<std::string>{"{0}", "{1}"}));
  EXPECT_EQ(Marks(chinese["TIP_CHALLANGE"]), (std::set<std::string>{"{0}"}));
  for (LanguageEnum language : kLanguages) {
    for (const char* table : kTables) {
      for (const auto& [key, text] : Table(language, table)) {
        EXPECT_EQ(Marks(text), Marks(chinese[key])) << LanguageName(language) << " " << key;
        // Texts shown without arguments must not need braces doubled either.
        if (Marks(text).empty()) {
          EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << key;
        }
      }
    }
  }
}

TEST_F(ContentTablesTest, StartUpLoadsCleanlyAndFormatsTheNotification) {
  for (LanguageEnum language : kLanguages) {
    // The previous language's texts must go first, because loading a key that is already present
    // logs an error and the log has to be empty at the end.
    LocalizedDict::Ins().UnLoad();
    Localization::Init(language);
    ASSERT_TRUE(LString::Load_ScriptText());
    ASSERT_TRUE(LString::Load_UIPrefabText());
    ASSERT_TRUE(LString::Load_VeskText());
    const std::string push = LocalizedUtil::T("Tip_PUSH", "Maxine", 17);
    EXPECT_NE(push.find("Maxine"), std::string::npos) << push;
    EXPECT_NE(push.find("17"), std::string::npos) << push;
    EXPECT_EQ(push.find('{'), std::string::npos) << push;
    EXPECT_EQ(LocalizedUtil::T("UI_GUIDE_1").find("$$$"), std::string::npos);
  }
  EXPECT_EQ(log_->Errors(), std::vector<std::string>{});
  // kr is last in the list, so its texts are the ones still loaded here.
  EXPECT_EQ(LocalizedUtil::T("UI_SETTING_LAUGUAGE_CONTENT"), "한국어");
}

}  // namespace
}  // namespace PelPlugin::Localization
