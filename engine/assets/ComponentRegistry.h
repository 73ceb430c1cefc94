#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/json/JToken.h"

namespace engine {

class Component;
class GameObject;

// What a component reader may ask of the template being loaded: typed fields with defaults, and
// references to other objects of the template by their path from its root ("Button",
// "Board/Grid"), resolved once the whole tree exists.
class TemplateFields {
 public:
  TemplateFields(const PelPlugin::Data::Json::JToken& fields, std::string templatePath)
      : fields_(fields), templatePath_(std::move(templatePath)) {}

  bool Has(const char* key) const;
  float Float(const char* key, float def) const;
  int Int(const char* key, int def) const;
  bool Bool(const char* key, bool def) const;
  std::string String(const char* key, const std::string& def = {}) const;
  Vector2 Vec2(const char* key, Vector2 def) const;
  Vector3 Vec3(const char* key, Vector3 def) const;
  Color Colour(const char* key, Color def) const;
  std::vector<std::string> Strings(const char* key) const;
  const PelPlugin::Data::Json::JToken& raw() const { return fields_; }
  const std::string& templatePath() const { return templatePath_; }

  // Calls `bind` with the object at `path` (relative to the template root) once the tree is
  // built, or logs an error naming the path when there is none.
  void Reference(const char* key, std::function<void(GameObject*)> bind);

  struct PendingReference {
    std::string path;
    std::string key;
    std::function<void(GameObject*)> bind;
  };
  std::vector<PendingReference>& pending() { return pending_; }

 private:
  const PelPlugin::Data::Json::JToken& fields_;
  std::string templatePath_;
  std::vector<PendingReference> pending_;
};

// The component types a template may name, each with the reader of its serialised fields.
class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;
  using Reader = std::function<void(Component&, TemplateFields&)>;

  static void Register(const std::string& type, Factory factory, Reader reader = {});
  template <typename T>
  static void Register(const std::string& type, std::function<void(T&, TemplateFields&)> reader = {}) {
    Register(
        type, [] { return std::make_shared<T>(); },
        reader ? Reader([reader](Component& c, TemplateFields& f) { reader(static_cast<T&>(c), f); })
               : Reader());
  }
  static bool Has(const std::string& type);
  // A new component of `type` with its fields read, or null for an unknown type.
  static std::shared_ptr<Component> Create(const std::string& type, TemplateFields& fields);
  // Registers the engine's own component types (transform, image, layout ...). Idempotent.
  static void RegisterEngineTypes();
};

}  // namespace engine
