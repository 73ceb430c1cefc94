#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Sprites of one texture, found by name. When two sprites share a name the first one added wins.
class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void Add(Sprite sprite);
  SpritePtr GetSprite(const std::string& name) const;  // null when absent
  size_t spriteCount() const { return sprites_.size(); }
  // The texture of its sprites (the first one's), empty when it has none.
  const std::string& texture() const { return sprites_.empty() ? none_ : sprites_.front()->texture; }
  std::vector<std::string> SpriteNames() const;

 private:
  std::string name_;
  inline static const std::string none_;
  std::vector<SpritePtr> sprites_;
  std::unordered_map<std::string, SpritePtr> byName_;
};

}  // namespace engine
