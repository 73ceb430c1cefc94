#include "screens/UISprites.h"

#include <memory>

#include "engine/assets/AtlasLoader.h"
#include "engine/core/Log.h"
#include "foundation/localization/Atlas.h"
#include "foundation/localization/LResources.h"
#include "foundation/localization/Localization.h"

namespace bombclear {

engine::SpritePtr UISprite(const std::string& name) {
  using PelPlugin::Localization::LanguageEnum;
  using PelPlugin::Localization::Localization;
  // Looked up again only when the language (a language may bring its own atlas) or the packaged
  // atlas changes: the board asks for sprites all the time.
  static std::shared_ptr<Atlas> atlas;
  static std::shared_ptr<const engine::SpriteAtlas> packaged;
  static LanguageEnum language = LanguageEnum::unkonwn;
  const std::shared_ptr<const engine::SpriteAtlas> current = engine::AtlasLoader::Load("UI");
  if (atlas == nullptr || language != Localization::Language() || packaged != current) {
    atlas = PelPlugin::Localization::LResources::Load<Atlas>("UI");
    language = Localization::Language();
    packaged = current;
    if (atlas == nullptr) engine::Log::Error("UISprite: no atlas \"UI\"; sprites are missing");
  }
  return atlas != nullptr ? atlas->GetSprite(name) : nullptr;
}

}  // namespace bombclear
