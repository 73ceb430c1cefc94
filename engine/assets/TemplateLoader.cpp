/*
 * Turns JSON text into a detached object tree in two passes. The first walks the nodes depth
 * first, creating objects and components and collecting the references still to be resolved in one
 * field reader per component entry. The second looks those paths up from the root once the whole
 * tree exists, so a component can name an object that comes later in the file. Structural errors
 * make the whole template null, while a reference that finds nothing is logged and skipped.
 */
#include "engine/assets/TemplateLoader.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/TextureFiles.h"
#include "foundation/json/Json.h"

namespace engine {

using PelPlugin::Data::Json::JsonException;
using PelPlugin::Data::Json::JToken;
using PelPlugin::Data::Json::JTokenRef;

namespace {

// Holds the state of a single build. Build is meant to run once per instance, since readers_ only
// grows and would bring old references into a second run.
class Builder {
 public:
  explicit Builder(std::string name) : name_(std::move(name)) {}

  std::shared_ptr<GameObject> Build(const JToken& root) {
    PreloadPictures(root);
    std::shared_ptr<GameObject> top = GameObject::CreateDetached(root["name"]->OptString(name_));
    if (!Fill(*top, root)) return nullptr;
    for (TemplateFields& fields : readers_) {
      for (auto& ref : fields.pending()) {
        // Paths start below the root, so the root's own name is not part of them. An empty path or
        // "." stands for the root itself.
        GameObject* target = ref.path.empty() || ref.path == "." ? top.get() : top->Find(ref.path);
        if (target == nullptr) {
          Log::Error("template ", name_, ": \"", ref.key, "\" names \"", ref.path, "\", which is not in it");
          continue;
        }
        ref.bind(target);
      }
    }
    return top;
  }

 private:
  // Applies one node to an object the caller has already made, then creates and fills its children
  // recursively. A false result passes up through each level to Build, which drops the whole tree.
  bool Fill(GameObject& object, const JToken& node) {
    if (!node.GetObject()) {
      Log::Error("template ", name_, ": an object must be a JSON object");
      return false;
    }
    object.SetActive(node["active"]->OptBool(true));
    JTokenRef components = Members(object, node, "components");
    if (!components) return false;
    for (int32_t i = 0; i < components->Count(); ++i) {
      JTokenRef description = components[i];
      const std::string type = description["type"]->OptString();
      // The reader goes into readers_ before the component is made, because Build comes back to it
      // for the pending references after all objects exist.
      readers_.emplace_back(*description, name_);
      TemplateFields& fields = readers_.back();
      // The object already has its transform, so this entry changes it in place and the registry
      // is not asked. If an object lists two such entries, the later one overrides just the fields
      // it names.
      if (type == "RectTransform" || type == "Transform") {
        ReadTransform(object.transform(), fields);
        continue;
      }
      std::shared_ptr<Component> component = ComponentRegistry::Create(type, fields);
      if (component == nullptr) {
        Log::Error("template ", name_, ": unknown component type \"", type, "\" on ", object.name());
        return false;
      }
      object.Attach(std::move(component));
    }
    JTokenRef children = Members(object, node, "children");
    if (!children) return false;
    for (int32_t i = 0; i < children->Count(); ++i) {
      JTokenRef childNode = children[i];
      if (!childNode->GetObject()) {
        Log::Error("template ", name_, ": an object must be a JSON object");
        return false;
      }
      GameObject* child = GameObject::Create(childNode["name"]->OptString("GameObject"), &object);
      if (!Fill(*child, *childNode)) return false;
    }
    return true;
  }

  // The picture files of the template's raw images start decoding at once, side by side, before
  // the components that show them are made one after the other.
  static void PreloadPictures(const JToken& node) {
    // Runs before Fill has checked the structure, so nodes and members of the wrong kind are
    // passed over quietly here and left for Fill to report.
    if (!node.GetObject()) return;
    if (JTokenRef components = node["components"]; components->GetArray()) {
      for (int32_t i = 0; i < components->Count(); ++i) {
        JTokenRef c = components[i];
        if (!c->GetObject() || c["type"]->OptString() != "RawImage") continue;
        const std::string texture = c["texture"]->OptString();
        if (!texture.empty()) TextureFiles::Preload(Resources::ContentPicture(texture));
      }
    }
    if (JTokenRef children = node["children"]; children->GetArray()) {
      for (int32_t i = 0; i < children->Count(); ++i) PreloadPictures(*children[i]);
    }
  }

  // The array member `key` of an object node: empty when absent, null (logged) when not an array.
  JTokenRef Members(const GameObject& object, const JToken& node, const char* key) {
    // An absent key gives a new empty array, so the caller's loop runs zero times and the build
    // goes on. A key that is present with another kind, such as "children": {}, gives null and
    // ends the build.
    JTokenRef member = node[key];
    if (member->GetArray()) return member;
    if (!node.AsObject()->ContainsKey(key))
      return PelPlugin::Data::Json::Make<PelPlugin::Data::Json::JArray>();
    Log::Error("template ", name_, ": \"", key, "\" of ", object.name(), " must be an array");
    return nullptr;
  }

  static void ReadTransform(Transform& t, TemplateFields& f) {
    // Each current value serves as the fallback for its field, so a field missing from the file
    // leaves the transform as it was.
    t.SetAnchors(f.Vec2("anchorMin", t.anchorMin()), f.Vec2("anchorMax", t.anchorMax()));
    t.SetPivot(f.Vec2("pivot", t.pivot()));
    t.SetSizeDelta(f.Vec2("size", t.sizeDelta()));
    t.SetAnchoredPosition(f.Vec2("position", t.anchoredPosition()));
    t.SetLocalScale(f.Vec3("scale", t.localScale()));
    t.SetLocalRotation(f.Float("rotation", t.localRotation()));
  }

  std::string name_;
  std::deque<TemplateFields> readers_;  // stable addresses: readers keep references to fields
};

}  // namespace

std::shared_ptr<GameObject> TemplateLoader::LoadText(std::string_view json, const std::string& name) {
  JTokenRef root;
  try {
    root = JToken::Parse(json);
  } catch (const JsonException& e) {
    Log::Error("template ", name, ": ", e.what());
    return nullptr;
  }
  if (!root || !root->GetObject()) {
    Log::Error("template ", name, ": the file holds no JSON object");
    return nullptr;
  }
  // Must come before Build, which creates components by type name. It is called on every load, so
  // it has to tolerate repeated calls.
  ComponentRegistry::RegisterEngineTypes();
  try {
    return Builder(name).Build(*root);
  } catch (const JsonException& e) {  // a member of the wrong kind, an array too short
    Log::Error("template ", name, ": ", e.what());
    return nullptr;
  }
}

std::shared_ptr<GameObject> TemplateLoader::LoadFile(const std::filesystem::path& file,
                                                     const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  // Not logged here: Resources::LoadTemplate and SceneLoader::LoadInto each report a missing file
  // themselves.
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), name);
}

void TemplateLoader::Install() {
  Resources::SetTemplateLoader([](const std::string& path) {
    // The directory is asked for at each load, so a change made after Install still takes effect.
    return LoadFile(Resources::ContentDirectory() / (path + ".json"), path);
  });
}

}  // namespace engine
