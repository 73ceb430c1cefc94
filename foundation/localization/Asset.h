#pragma once

#include <memory>
#include <string>
#include <variant>

class Atlas;

namespace engine {
class GameObject;
}

namespace PelPlugin::Localization {

// A text resource: a table, a key asset, any text file of the content.
struct TextAsset {
  std::string name;
  std::string text;
};

// The kinds of resource loaded by path. Any takes the first kind found, in this order.
enum class AssetType { Any, Template, Text, Atlas };

// A loaded resource, or nothing (std::monostate). Templates stay owned by the engine.
using Asset = std::variant<std::monostate, engine::GameObject*, std::shared_ptr<const TextAsset>,
                           std::shared_ptr<::Atlas>>;

inline bool IsEmpty(const Asset& asset) {
  if (std::holds_alternative<std::monostate>(asset)) return true;
  if (const auto* object = std::get_if<engine::GameObject*>(&asset)) return *object == nullptr;
  if (const auto* text = std::get_if<std::shared_ptr<const TextAsset>>(&asset)) return *text == nullptr;
  return std::get<std::shared_ptr<::Atlas>>(asset) == nullptr;
}

// A finished read of a packaged file: its content, or an error text (empty when it succeeded).
struct StreamingRead {
  std::string text;
  std::string error;
  bool ok() const { return error.empty(); }
};

}  // namespace PelPlugin::Localization
