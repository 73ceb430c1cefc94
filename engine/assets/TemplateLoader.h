#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Reads templates and scenes from their JSON files under the content directory. An object is
//   {"name": "Item", "active": true, "components": [{"type": "Image", ...fields}], "children": [...]}
// Every object has a transform: a component of type "RectTransform" (or "Transform") sets its
// fields, otherwise it keeps the defaults. Component types come from the ComponentRegistry;
// reference fields name other objects of the same file by their path from its root.
class TemplateLoader {
 public:
  // The template at resource path `path` ("Widget/Item" → <content>/Widget/Item.json), built in
  // no scene; null with an error logged when the file is missing or malformed.
  static std::shared_ptr<GameObject> LoadFile(const std::filesystem::path& file, const std::string& name);
  static std::shared_ptr<GameObject> LoadText(std::string_view json, const std::string& name);
  // Makes Resources::LoadTemplate read templates from the content directory.
  static void Install();
};

}  // namespace engine
