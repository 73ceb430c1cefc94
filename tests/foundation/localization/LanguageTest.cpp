/*
 * Tests how a language is read from text, detected on the device and put into effect.
 * ParseLanguage and DeviceLanguage are tested on their own, the latter with environment variables
 * that are set for one block at a time. The Localization tests then combine them: SystemLang
 * prefers language.txt and falls back to the device, while Init and SetLanguage choose the folder
 * prefix and the culture. Those tests use the fixture, which starts them with the language
 * unkonwn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/localization/CultureInfo.h"
#include "foundation/localization/DeviceLanguage.h"
#include "foundation/localization/LanguageEnum.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace PelPlugin::Localization {
namespace {

using l10n_test::ScopedEnv;

// Surrounding white space is dropped, then the text must be a whole name or a whole number.
// Numbers may carry one sign and need not belong to a member: "+5000" is jp, and "1234" is
// accepted as it stands. "99999999999" is refused because it does not fit in 32 bits.
TEST(ParseLanguageTest, NamesNumbersAndEverythingElse) {
  struct Case {
    const char* text;
    bool ignoreCase;
    // No value means that the text did not parse. That differs from unkonwn, which is a name that
    // parses.
    std::optional<LanguageEnum> expected;
  };
  const Case cases[] = {
      {"jp", false, LanguageEnum::jp},
      {"jp\n", false, LanguageEnum::jp},
      {"  zht \r\n", false, LanguageEnum::zht},
      {"unkonwn", false, LanguageEnum::unkonwn},
      {"JP", false, std::nullopt},
      {"ZH", true, LanguageEnum::zh},
      {"Kr", true, LanguageEnum::kr},
      {"2000", false, LanguageEnum::en},
      {"+5000", false, LanguageEnum::jp},
      {"1234", false, static_cast<LanguageEnum>(1234)},
      {"-3", false, static_cast<LanguageEnum>(-3)},
      {"+-3", false, std::nullopt},
      {"99999999999", false, std::nullopt},
      {"french", true, std::nullopt},
      {"zh-CN", false, std::nullopt},
      {"", false, std::nullopt},
      {" \n", false, std::nullopt},
      {"2000x", false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseLanguage(c.text, c.ignoreCase), c.expected) << '"' << c.text << '"';
  }
}

// The language part must match as a whole, so "eng" is not en. For zh, the script Hant or the
// regions TW, HK and MO select zht, and the other rows give zh. What follows the region does not
// count: "zh_CN.UTF-8@tw" stays zh.
TEST(DeviceLanguageTest, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    LanguageEnum expected;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", LanguageEnum::zh},
      {"zh_SG", LanguageEnum::zh},
      {"zh", LanguageEnum::zh},
      {"zh_TW.UTF-8", LanguageEnum::zht},
      {"zh_HK.Big5", LanguageEnum::zht},
      {"zh_MO", LanguageEnum::zht},
      {"zh-Hant-TW", LanguageEnum::zht},
      {"zh_Hans_CN", LanguageEnum::zh},
      {"zh_CN.UTF-8@tw", LanguageEnum::zh},
      {"en_US.UTF-8", LanguageEnum::en},
      {"en_GB", LanguageEnum::en},
      {"ja_JP.eucJP", LanguageEnum::jp},
      {"ko_KR.UTF-8", LanguageEnum::kr},
      {"fr_FR.UTF-8", LanguageEnum::unkonwn},
      {"C", LanguageEnum::unkonwn},
      {"POSIX", LanguageEnum::unkonwn},
      {"", LanguageEnum::unkonwn},
      {"eng", LanguageEnum::unkonwn},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceLanguage::OfLocale(c.locale), c.expected) << c.locale;
}

TEST(DeviceLanguageTest, FirstSetVariableDecides) {
  {
    // All three are set to different languages, so the result shows that LC_ALL comes first. The
    // old values return at the end of each block.
    ScopedEnv all("LC_ALL", "ko_KR.UTF-8"), messages("LC_MESSAGES", "ja_JP.UTF-8"), lang("LANG", "en_US");
    EXPECT_EQ(DeviceLanguage::Detect().language, LanguageEnum::kr);
    EXPECT_EQ(DeviceLanguage::Detect().platformName, "ko_KR.UTF-8");
  }
  {
    // A variable that is set but empty is passed over like an unset one.
    ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", "ja_JP.UTF-8"), lang("LANG", "en_US");
    EXPECT_EQ(DeviceLanguage::Detect().language, LanguageEnum::jp);
  }
  {
    // A null value removes the variable for the block, which leaves LANG to decide.
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_TW.UTF-8");
    EXPECT_EQ(DeviceLanguage::Detect().language, LanguageEnum::zht);
  }
  {
    ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(DeviceLanguage::Detect().language, LanguageEnum::unkonwn);
    EXPECT_EQ(DeviceLanguage::Detect().platformName, "");
  }
}

class LocalizationTest : public l10n_test::LocalizationFixture {};

TEST_F(LocalizationTest, FolderPrefixes) {
  const std::map<LanguageEnum, std::string> expected{
      {LanguageEnum::unkonwn, ""}, {LanguageEnum::zh, "zh/"}, {LanguageEnum::zht, "zht/"},
      {LanguageEnum::en, "en/"},   {LanguageEnum::jp, "jp/"}, {LanguageEnum::kr, "kr/"},
  };
  EXPECT_EQ(Localization::LanguagePath(), expected);
  Localization::Init(LanguageEnum::en);
  EXPECT_EQ(Localization::CurrentPath(), "en/");
  EXPECT_EQ(Localization::ConvertAssetPath("UI"), "en/UI");
  // Without a language the prefix is empty, so the asset path comes back unchanged.
  Localization::Init(LanguageEnum::unkonwn);
  EXPECT_EQ(Localization::CurrentPath(), "");
  EXPECT_EQ(Localization::ConvertAssetPath("UI"), "UI");
}

TEST_F(LocalizationTest, ValueOutsideTheEnumerationUsesTheCommonFolderWithAnError) {
  // ParseLanguage accepts numbers that belong to no member, so Init has to cope with such values.
  Localization::Init(static_cast<LanguageEnum>(42));
  EXPECT_EQ(Localization::CurrentPath(), "");
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(log_->Errors().empty());
  EXPECT_NE(log_->Errors().back().find("42"), std::string::npos);
  EXPECT_EQ(CultureInfo::Current().name, "en-US");
}

TEST_F(LocalizationTest, LanguageSelectsItsCultureAndTellsSubscribers) {
  std::vector<std::pair<LanguageEnum, LanguageEnum>> changes;
  const int id = Localization::AddLanguageChanged(
      [&](LanguageEnum from, LanguageEnum to) { changes.emplace_back(from, to); });
  const std::pair<LanguageEnum, const char*> cases[] = {
      {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"}, {LanguageEnum::en, "en-US"},
      {LanguageEnum::jp, "ja-JP"}, {LanguageEnum::kr, "ko-KR"},  {LanguageEnum::unkonwn, "en-US"},
  };
  for (const auto& [language, culture] : cases) {
    // Neighbouring rows differ and the first differs from the fixture's unkonwn, so each of the
    // six calls is a real change.
    Localization::SetLanguage(language);
    EXPECT_EQ(Localization::Language(), language);
    EXPECT_EQ(CultureInfo::Current().name, culture);
  }
  // The callback refers to the local vector, and the fixture's tear-down sets the language again
  // after that vector is gone, so it has to be removed here. The switch to jp that follows must
  // not add a seventh entry.
  Localization::RemoveLanguageChanged(id);
  Localization::SetLanguage(LanguageEnum::jp);
  ASSERT_EQ(changes.size(), 6u);
  EXPECT_EQ(changes[0], std::make_pair(LanguageEnum::unkonwn, LanguageEnum::zh));
  EXPECT_EQ(changes[5], std::make_pair(LanguageEnum::kr, LanguageEnum::unkonwn));
}

TEST_F(LocalizationTest, SystemLangPrefersThePackagedLanguageFile) {
  // The device alone would give zht, so jp and zh below can only come from the file.
  ScopedEnv all("LC_ALL", "zh_TW.UTF-8");
  Write("StreamingAssets/language.txt", "jp\n");
  EXPECT_EQ(Localization::SystemLang(), LanguageEnum::jp);
  // Rewriting the file between calls shows that its content is read again each time; a number
  // works as well as a name.
  Write("StreamingAssets/language.txt", "1000");
  EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zh);
}

TEST_F(LocalizationTest, SystemLangFallsBackToTheDevice) {
  struct Case {
    std::optional<std::string> file;  // none: no language.txt
    const char* locale;
    LanguageEnum expected;
  };
  const Case cases[] = {
      {std::nullopt, "zh_TW.UTF-8", LanguageEnum::zht},
      {std::nullopt, "fr_FR.UTF-8", LanguageEnum::unkonwn},
      {std::nullopt, "ko_KR.UTF-8", LanguageEnum::kr},
      {"klingon", "ja_JP.UTF-8", LanguageEnum::jp},  // names no member
      {"", "en_US.UTF-8", LanguageEnum::en},
      {"JP", "ko_KR.UTF-8", LanguageEnum::kr},  // the file's names are exact
  };
  for (const Case& c : cases) {
    // Clears what the previous round wrote. Removing a file that does not exist is not an error,
    // so the first round passes too.
    std::filesystem::remove(content_ / "StreamingAssets/language.txt");
    if (c.file) Write("StreamingAssets/language.txt", *c.file);
    ScopedEnv all("LC_ALL", c.locale);
    EXPECT_EQ(Localization::SystemLang(), c.expected) << c.locale << " " << c.file.value_or("(no file)");
  }
}

TEST_F(LocalizationTest, LanguageFileIsNotLookedForInALanguageFolder) {
  // The device, the current language and the misplaced file name three different languages, so the
  // result shows which one was used.
  ScopedEnv all("LC_ALL", "ko_KR.UTF-8");
  Localization::Init(LanguageEnum::en);
  Write("StreamingAssets/en/language.txt", "jp");
  EXPECT_EQ(Localization::SystemLang(), LanguageEnum::kr);
}

}  // namespace
}  // namespace PelPlugin::Localization
