/*
 * Converts patch entries between JSON objects and Patch or PatchMap values, keeping the order of
 * the members in both directions.
 */
#include "foundation/update/Patch.h"

#include "foundation/json/JToken.h"
#include "foundation/update/PatchMap.h"

namespace PelPlugin::Update {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JToken;

JObjectRef Patch::ToJObj() const {
  JObjectRef object = Data::Json::Make<JObject>();
  object->Add("Version", JToken::From(Version));
  object->Add("Size", JToken::From(Size));
  object->Add("MD5", JToken::From(MD5));
  return object;
}

Patch Patch::FromJObj(const JToken& object) {
  Patch patch;
  patch.Version = object["Version"]->OptInt(0);
  patch.Size = object["Size"]->OptFloat(0);
  patch.MD5 = object["MD5"]->OptString();
  return patch;
}

PatchMap Patch::CreateDicFromJObj(const JObject& object) {
  PatchMap patches;
  for (const auto& member : object.Members()) {
    // OptObject turns a value that is not an object into one without members, so FromJObj finds no
    // digest and the entry counts as a deletion.
    patches.Set(member.key, FromJObj(*member.value->OptObject()));
  }
  return patches;
}

JObjectRef Patch::DicToJObj(const PatchMap& patches) {
  JObjectRef object = Data::Json::Make<JObject>();
  for (const auto& [name, patch] : patches) object->Add(name, patch.ToJObj());
  return object;
}

}  // namespace PelPlugin::Update
