/*
 * Maps the type names of templates to factories and readers, and gives the readers typed access to
 * a component's fields. Create builds the component, then lets its reader fill it from a
 * TemplateFields, whose getters fall back to the caller's default for an absent key. References
 * are only queued in pending(), since their objects may not exist yet. A type has to be registered
 * before Create is asked for it.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "foundation/json/Json.h"

namespace engine {

using PelPlugin::Data::Json::JToken;
using PelPlugin::Data::Json::JTokenRef;

namespace {

struct Entry {
  ComponentRegistry::Factory factory;
  ComponentRegistry::Reader reader;
};

// A local static is built on first use, so Register also works during static initialisation of
// other files.
std::map<std::string, Entry>& Types() {
  static std::map<std::string, Entry> types;
  return types;
}

float Number(const JTokenRef& token, float def) {
  return token ? token->OptFloat(def) : def;
}

}  // namespace

// Fields that aren't a JSON object hold no key, so each getter then returns its default.
bool TemplateFields::Has(const char* key) const {
  return fields_.GetObject() && fields_.AsObject()->ContainsKey(key);
}

float TemplateFields::Float(const char* key, float def) const {
  return Has(key) ? fields_[key]->OptFloat(def) : def;
}
int TemplateFields::Int(const char* key, int def) const {
  return Has(key) ? fields_[key]->OptInt(def) : def;
}
bool TemplateFields::Bool(const char* key, bool def) const {
  return Has(key) ? fields_[key]->OptBool(def) : def;
}
std::string TemplateFields::String(const char* key, const std::string& def) const {
  return Has(key) ? fields_[key]->OptString(def) : def;
}

Vector2 TemplateFields::Vec2(const char* key, Vector2 def) const {
  if (!Has(key)) return def;
  JTokenRef v = fields_[key];
  return {Number(v[0], def.x), Number(v[1], def.y)};
}

Vector3 TemplateFields::Vec3(const char* key, Vector3 def) const {
  if (!Has(key)) return def;
  JTokenRef v = fields_[key];
  // The third number may be left out: [1, 2] with a default z of 5 gives (1, 2, 5).
  return {Number(v[0], def.x), Number(v[1], def.y), v->Count() > 2 ? Number(v[2], def.z) : def.z};
}

// Colours are written "#rrggbb" or "#rrggbbaa", or as an array of 3 or 4 numbers 0..1.
Color TemplateFields::Colour(const char* key, Color def) const {
  if (!Has(key)) return def;
  JTokenRef v = fields_[key];
  if (auto text = v->GetString()) {
    const std::string& s = *text;
    // "#ff8000" has 7 characters: the pairs at 1, 3 and 5 are 255, 128 and 0, giving about (1,
    // 0.5, 0) with alpha 1. With 9 characters the pair at 7 is the alpha.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
      };
      try {
        // stoi throws when a pair doesn't start as a hex number; the empty catch falls through to
        // the same error as a wrong length.
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
      } catch (const std::exception&) {
      }
    }
    Log::Error("template ", templatePath_, ": \"", key, "\" is not a colour: ", s);
    return def;
  }
  // A missing fourth number means opaque, not the default's alpha.
  return {Number(v[0], def.r), Number(v[1], def.g), Number(v[2], def.b),
          v->Count() > 3 ? Number(v[3], def.a) : 1.0f};
}

std::vector<std::string> TemplateFields::Strings(const char* key) const {
  std::vector<std::string> out;
  if (!Has(key)) return out;
  JTokenRef v = fields_[key];
  for (int32_t i = 0; i < v->Count(); ++i) out.push_back(v[i]->OptString());
  return out;
}

void TemplateFields::Reference(const char* key, std::function<void(GameObject*)> bind) {
  if (!Has(key)) return;
  // An absent key queues nothing, so its bind is never called.
  pending_.push_back({String(key), key, std::move(bind)});
}

void ComponentRegistry::Register(const std::string& type, Factory factory, Reader reader) {
  // Registering a name again replaces its earlier entry.
  Types()[type] = {std::move(factory), std::move(reader)};
}

bool ComponentRegistry::Has(const std::string& type) {
  return Types().contains(type);
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& type, TemplateFields& fields) {
  auto it = Types().find(type);
  if (it == Types().end()) return nullptr;
  std::shared_ptr<Component> component = it->second.factory();
  // Types without fields to read are registered with no reader.
  if (it->second.reader) it->second.reader(*component, fields);
  return component;
}

}  // namespace engine
