/*
 * Loads JSON text tables into one shared map and answers lookups from it. Load fetches the table
 * as a text asset and hands it to LoadText, which merges it member by member. Localized finds a
 * text, fills in its arguments and restores line breaks last, so line break marks inside arguments
 * are converted too.
 */
#include "foundation/localization/LocalizedDict.h"

#include "engine/core/Log.h"
#include "foundation/json/Json.h"
#include "foundation/localization/CultureInfo.h"
#include "foundation/localization/LResources.h"
#include "foundation/localization/LocalizedUtil.h"

using engine::Log;
using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;
using PelPlugin::Data::Json::JsonException;
using PelPlugin::Localization::LResources;

LocalizedDict& LocalizedDict::Ins() {
  static LocalizedDict instance;
  return instance;
}

bool LocalizedDict::Load(const std::string& path) {
  const LResources::AssetPtr table = LResources::Load(path, LResources::AssetType::Text);
  if (table == nullptr) {
    Log::Error("没有找到当前语言对应的资源", path);
    return false;
  }
  return LoadText(table->data, path);
}

bool LocalizedDict::LoadText(std::string_view json, const std::string& name) {
  try {
    JObjectRef root = JObject::Parse(json);
    if (!root) {
      Log::Error("本地化表不是JSON对象:", name);
      return false;
    }
    for (const auto& member : root->Members()) {
      const std::string& text = member.value->AsString();
      // try_emplace leaves an existing entry alone, which lets a duplicate be logged before its
      // text is replaced.
      auto [it, added] = Dict.try_emplace(std::string(member.key), text);
      if (!added) {
        Log::Error("发现重复的key", member.key, ",将替换该key对应的值");
        it->second = text;
      }
    }
    return true;
  } catch (const JsonException& e) {
    Log::Error("本地化表读取失败:", name, ": ", e.what());
    return false;
  }
}

void LocalizedDict::UnLoad() {
  Dict.clear();
}

std::string LocalizedDict::Localized(std::string_view key,
                                     std::span<const PelPlugin::Localization::FormatArg> args) const {
  std::string result;
  if (auto it = Dict.find(key); it != Dict.end()) {
    result = it->second;
    // Without arguments the text isn't parsed as a format, so "{{" stays as two braces.
    if (!args.empty()) {
      auto formatted =
          PelPlugin::Localization::Format(PelPlugin::Localization::CultureInfo::Current(), result, args);
      if (formatted.ok()) {
        result = std::move(formatted.text);
      } else {
        Log::Error("本地化字符串格式错误:", key, ": ", formatted.error);
      }
    }
  }
  // Covers a missing key, an empty table entry and a format that produced nothing.
  if (result.empty()) {
    Log::Error("没有找到相应的本地化字符串:", key);
    return std::string(key);
  }
  return LocalizedUtil::RecoverNewLine(result);
}
