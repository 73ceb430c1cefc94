#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
class GameObject;
}

namespace PelPlugin::Update {

// The kinds of asset the loader hands out.
enum class AssetType {
  Template,   // an object tree to clone (packaged: <content>/<path>.json)
  Text,       // a text asset (packaged: <content>/<path>.txt, .json or .bytes, or the bare path)
  Bytes,      // the same file read as bytes
  Atlas,      // a sprite atlas (packaged only: <content>/Atlas/<path>.json)
  AudioClip,  // a sound (packaged: <content>/<path>.wav or .ogg; in a bundle: a bytes entry)
};

// One loaded asset. A template taken from a downloaded bundle is owned here; a packaged one is
// owned by the engine's resources and only pointed at.
struct Asset {
  AssetType type = AssetType::Template;
  std::string name;  // the last component of its resource path
  engine::GameObject* templateRoot = nullptr;
  std::shared_ptr<engine::GameObject> ownedTemplate;
  std::string data;  // Text and Bytes
  std::shared_ptr<const engine::SpriteAtlas> atlas;
  engine::AudioClipPtr clip;

  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(data.data()), data.size()};
  }
};

using AssetPtr = std::shared_ptr<const Asset>;

}  // namespace PelPlugin::Update
