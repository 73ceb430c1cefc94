#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SpriteAtlas.h"

namespace engine {

// Sprite atlases of the content directory: <content>/Atlas/<name>.json describes the sprites of
// one texture, {"texture": "UI.png", "sprites": [{"name", "x", "y", "w", "h", "border"}]}, with
// pixel rectangles from the texture's top-left corner and nine-slice borders [left, top, right,
// bottom]. Atlases are loaded once and kept for the run.
class AtlasLoader {
 public:
  // The atlas of that name, or null with an error logged.
  static std::shared_ptr<const SpriteAtlas> Load(const std::string& name);
  static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, const std::string& name,
                                            const std::string& textureDirectory);
  // "UI/f_block" → the sprite "f_block" of the atlas "UI"; null when either is missing.
  static SpritePtr FindSprite(const std::string& atlasAndSprite);
  static void Clear();
};

}  // namespace engine
