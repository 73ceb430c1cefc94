#include "screens/UISprites.h"

#include <memory>

#include "engine/core/Log.h"
#include "foundation/localization/Atlas.h"
#include "foundation/localization/LResources.h"
#include "foundation/localization/Localization.h"

namespace bombclear {

engine::SpritePtr UISprite(const std::string& name) {
  using PelPlugin::Localization::LanguageEnum;
  using PelPlugin::Localization::Localization;
  // Looked up again only when the language changes (a language may bring its own atlas): the
  // board asks for sprites all the time.
  static std::shared_ptr<Atlas> atlas;
  static LanguageEnum language = LanguageEnum::unkonwn;
  static bool loaded = false;
  if (!loaded || language != Localization::Language()) {
    atlas = PelPlugin::Localization::LResources::Load<Atlas>("UI");
    if (atlas == nullptr) engine::Log::Error("UISprite: no atlas \"UI\"; sprites are missing");
    language = Localization::Language();
    loaded = true;
  }
  return atlas != nullptr ? atlas->GetSprite(name) : nullptr;
}

}  // namespace bombclear
