#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace bombclear {

// A sprite of the game's atlas "UI" by name ("i_emoji_win"), or null when it has none.
engine::SpritePtr UISprite(const std::string& name);

}  // namespace bombclear
