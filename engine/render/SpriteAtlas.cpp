/*
 * Keeps sprites in the order added and indexes them by name, both sharing one immutable object; a
 * sprite with a repeated name stays in the list but lookup cannot reach it.
 */
#include "engine/render/SpriteAtlas.h"

namespace engine {

void SpriteAtlas::Add(Sprite sprite) {
  auto shared = std::make_shared<const Sprite>(std::move(sprite));
  sprites_.push_back(shared);
  byName_.try_emplace(shared->name, shared);
}

SpritePtr SpriteAtlas::GetSprite(const std::string& name) const {
  auto it = byName_.find(name);
  return it != byName_.end() ? it->second : nullptr;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& s : sprites_) names.push_back(s->name);
  return names;
}

}  // namespace engine
