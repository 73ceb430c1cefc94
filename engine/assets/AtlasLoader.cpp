/*
 * Turns atlas descriptions into sprite atlases and keeps them by name. FindSprite splits a
 * combined name and asks Load, which answers from the cache or reads the JSON file and passes its
 * text to Parse. Failures give null and are not cached, so the next request reads the file and
 * logs again.
 */
#include "engine/assets/AtlasLoader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/TextureFiles.h"
#include "foundation/json/Json.h"

namespace engine {

using PelPlugin::Data::Json::JsonException;
using PelPlugin::Data::Json::JToken;
using PelPlugin::Data::Json::JTokenRef;

namespace {

std::map<std::string, std::shared_ptr<const SpriteAtlas>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SpriteAtlas>> cache;
  return cache;
}

}  // namespace

// Leaves the cache alone. A JsonException at any sprite drops the whole atlas, so no half-filled
// one is returned.
std::shared_ptr<SpriteAtlas> AtlasLoader::Parse(std::string_view json, const std::string& name,
                                                const std::string& textureDirectory) {
  try {
    JTokenRef root = JToken::Parse(json);
    if (!root || !root->GetObject()) throw JsonException("the atlas holds no JSON object");
    const std::string texture = textureDirectory + "/" + root["texture"]->AsString();
    auto atlas = std::make_shared<SpriteAtlas>(name);
    JTokenRef sprites = root["sprites"];
    for (int32_t i = 0; i < sprites->Count(); ++i) {
      JTokenRef s = sprites[i];
      Sprite sprite;
      sprite.name = s["name"]->AsString();
      sprite.texture = texture;
      sprite.rect = {s["x"]->AsFloat(), s["y"]->AsFloat(), s["w"]->AsFloat(), s["h"]->AsFloat()};
      // The border is optional. With fewer than four numbers the remaining sides keep the Sprite's
      // initial values; numbers past the fourth are ignored.
      if (JTokenRef border = s["border"]; border->GetArray()) {
        for (int32_t k = 0; k < 4 && k < border->Count(); ++k) sprite.border[k] = border[k]->AsFloat();
      }
      atlas->Add(std::move(sprite));
    }
    return atlas;
  } catch (const JsonException& e) {
    Log::Error("atlas ", name, ": ", e.what());
    return nullptr;
  }
}

std::shared_ptr<const SpriteAtlas> AtlasLoader::Load(const std::string& name) {
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  const std::filesystem::path dir = Resources::ContentDirectory() / "Atlas";
  std::ifstream in(dir / (name + ".json"), std::ios::binary);
  if (!in) {
    Log::Error("atlas ", name, ": no file ", (dir / (name + ".json")).string());
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::shared_ptr<const SpriteAtlas> atlas = Parse(text.str(), name, dir.string());
  if (atlas == nullptr) return nullptr;
  Cache()[name] = atlas;
  // A loaded atlas is about to be drawn from: its picture is decoded meanwhile.
  if (!atlas->texture().empty()) TextureFiles::Preload(atlas->texture());
  return atlas;
}

SpritePtr AtlasLoader::FindSprite(const std::string& atlasAndSprite) {
  // Splits at the last slash, so atlas names may hold slashes themselves: "UI/icons/f_block" asks
  // the atlas "UI/icons" for "f_block".
  const size_t slash = atlasAndSprite.rfind('/');
  if (slash == std::string::npos) return nullptr;
  auto atlas = Load(atlasAndSprite.substr(0, slash));
  return atlas ? atlas->GetSprite(atlasAndSprite.substr(slash + 1)) : nullptr;
}

// Atlases already handed out live on through their shared pointers; the next Load reads the file
// anew.
void AtlasLoader::Clear() {
  Cache().clear();
}

}  // namespace engine
