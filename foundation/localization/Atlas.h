#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

// A sprite sheet asset: its sprites with their names, in the order they were authored, found by
// name. The lookup map is built when the asset is loaded (or on the first lookup without one);
// the first sprite of a name wins.
class Atlas {
 public:
  Atlas() = default;
  Atlas(std::vector<engine::SpritePtr> sprites, std::vector<std::string> names);
  // The sprites of a packed engine atlas, in its order.
  static std::shared_ptr<Atlas> FromSpriteAtlas(std::shared_ptr<const engine::SpriteAtlas> atlas);

  // Builds Dics; a missing sprite is logged ("null sprite for " and its name) and finds nothing.
  void OnLoaded();
  // The sprite of that name, or null.
  engine::SpritePtr GetSprite(const std::string& name);

  std::shared_ptr<const engine::SpriteAtlas> SpriteAtlas;  // kept with the asset, never searched
  std::vector<engine::SpritePtr> Sprites;
  std::vector<std::string> SpriteNames;

 private:
  std::optional<std::unordered_map<std::string, engine::SpritePtr>> Dics;
};
