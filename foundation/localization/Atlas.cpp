/*
 * Pairs sprites with names by position and answers lookups from a map built out of the two lists.
 * OnLoaded rebuilds that map from scratch, and GetSprite calls it only when no map exists. Later
 * changes to the lists therefore stay unseen until OnLoaded runs again.
 */
#include "foundation/localization/Atlas.h"

#include <algorithm>

#include "engine/core/Log.h"

Atlas::Atlas(std::vector<engine::SpritePtr> sprites, std::vector<std::string> names)
    : Sprites(std::move(sprites)), SpriteNames(std::move(names)) {}

std::shared_ptr<Atlas> Atlas::FromSpriteAtlas(std::shared_ptr<const engine::SpriteAtlas> atlas) {
  if (atlas == nullptr) return nullptr;
  auto asset = std::make_shared<Atlas>();
  asset->SpriteNames = atlas->SpriteNames();
  for (const std::string& name : asset->SpriteNames) asset->Sprites.push_back(atlas->GetSprite(name));
  asset->SpriteAtlas = std::move(atlas);
  asset->OnLoaded();
  return asset;
}

void Atlas::OnLoaded() {
  Dics.emplace();
  if (Sprites.size() != SpriteNames.size()) {
    engine::Log::Error("atlas: ", Sprites.size(), " sprites but ", SpriteNames.size(), " names");
  }
  // With unequal lists only the common front part is paired.
  const size_t count = std::min(Sprites.size(), SpriteNames.size());
  for (size_t i = 0; i < count; ++i) {
    if (Sprites[i] == nullptr) {
      engine::Log::Error("null sprite for ", SpriteNames[i]);
      // A null sprite does not claim its name, so a later duplicate with a sprite can still supply
      // it.
      continue;
    }
    Dics->try_emplace(SpriteNames[i], Sprites[i]);
  }
}

engine::SpritePtr Atlas::GetSprite(const std::string& name) {
  if (!Dics) OnLoaded();
  auto it = Dics->find(name);
  return it != Dics->end() ? it->second : nullptr;
}
