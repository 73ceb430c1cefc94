/*
 * Holds the current language and passes each change on to number formatting, text drawing and the
 * subscribers. The state is one function-local object shared by all the static methods. Resource
 * paths are built from the current language at the moment of the call, and SystemLang only
 * proposes a language: the caller has to hand it to Init or SetLanguage.
 */
#include "foundation/localization/Localization.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "foundation/localization/CultureInfo.h"
#include "foundation/localization/DeviceLanguage.h"
#include "foundation/update/UResources.h"

namespace PelPlugin::Localization {
namespace {

using engine::Log;

struct State {
  LanguageEnum language = LanguageEnum::unkonwn;
  std::vector<std::pair<int, LanguageChange>> listeners;
  // Ids start at 1 and only grow, so a removed subscriber's id isn't given out again.
  int nextListenerId = 1;
};

State& Get() {
  static State state;
  return state;
}

// Each member listed here gets a folder; one left out would make CurrentPath log an error and use
// the common folder.
constexpr LanguageEnum kMembers[] = {LanguageEnum::unkonwn, LanguageEnum::zh, LanguageEnum::zht,
                                     LanguageEnum::en,      LanguageEnum::jp, LanguageEnum::kr};

}  // namespace

void Localization::Init(LanguageEnum language) {
  SetLanguage(language);
}

LanguageEnum Localization::Language() {
  return Get().language;
}

void Localization::SetLanguage(LanguageEnum language) {
  Log::Info("设置语言:", LanguageName(language));
  State& state = Get();
  const LanguageEnum old = state.language;
  // Stored before the subscribers run, so Language() and the resource paths already give the new
  // language inside a callback.
  state.language = language;
  const auto& cultures = CultureInfos();
  auto culture = cultures.find(language);
  CultureInfo::SetCurrent(CultureInfo::Get(culture != cultures.end() ? culture->second : "en-US"));
  // Characters shared by the Chinese scripts, Japanese and Korean are drawn in this language's forms.
  const std::map<LanguageEnum, const char*> glyphForms{{LanguageEnum::zh, "zh-Hans"},
                                                       {LanguageEnum::zht, "zh-Hant"},
                                                       {LanguageEnum::jp, "ja"},
                                                       {LanguageEnum::kr, "ko"}};
  auto forms = glyphForms.find(language);
  engine::Text::SetLanguage(forms != glyphForms.end() ? forms->second : "en");
  // A copy: a listener may unsubscribe itself.
  const auto listeners = state.listeners;
  for (const auto& [id, listener] : listeners) {
    // Subscribers are called even when old and new are equal. Because the loop walks a copy, one
    // removed during this round is still called, and one added waits for the next change.
    if (listener) listener(old, language);
  }
}

const std::map<LanguageEnum, std::string>& Localization::CultureInfos() {
  static const std::map<LanguageEnum, std::string> cultures{
      {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"}, {LanguageEnum::en, "en-US"},
      {LanguageEnum::jp, "ja-JP"}, {LanguageEnum::kr, "ko-KR"},
  };
  return cultures;
}

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
  static const std::map<LanguageEnum, std::string> paths = [] {
    std::map<LanguageEnum, std::string> built;
    for (LanguageEnum member : kMembers) built[member] = LanguageName(member) + "/";
    // The loop has just given unkonwn the prefix "unkonwn/"; this replaces it, so that its paths
    // stay unchanged.
    built[LanguageEnum::unkonwn] = "";
    return built;
  }();
  return paths;
}

std::string Localization::CurrentPath() {
  const auto& paths = LanguagePath();
  auto it = paths.find(Get().language);
  if (it == paths.end()) {
    Log::Error("语言没有对应的资源目录:", LanguageName(Get().language));
    return {};
  }
  return it->second;
}

std::string Localization::ConvertAssetPath(const std::string& path) {
  return CurrentPath() + path;
}

LanguageEnum Localization::SystemLang() {
  // Read through UResources and not LResources, so the answer doesn't depend on the language
  // currently selected.
  const PelPlugin::Update::AssetRead read = PelPlugin::Update::UResources::LoadStreamingAsset("language.txt");
  if (read.ok()) {
    // Names must match in case: "zh" or "1000" selects zh, while "ZH" is logged and the device's
    // language is used.
    if (auto pinned = ParseLanguage(read.text)) {
      Log::Info("使用StreamingAsset中的语言:", read.text, " => ", LanguageName(*pinned));
      return *pinned;
    }
    Log::Error("language.txt 中的语言无法识别:", read.text);
  }
  const DeviceLanguage device = DeviceLanguage::Detect();
  Log::Info("没有找到StreamingAsset中的语言,使用系统语言:", device.platformName, " => ",
            LanguageName(device.language));
  return device.language;
}

int Localization::AddLanguageChanged(LanguageChange listener) {
  State& state = Get();
  const int id = state.nextListenerId++;
  state.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveLanguageChanged(int id) {
  auto& listeners = Get().listeners;
  // An unknown or already removed id matches nothing and is harmless.
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace PelPlugin::Localization
