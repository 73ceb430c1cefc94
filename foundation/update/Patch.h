#pragma once

#include <cstdint>
#include <string>

#include "foundation/json/JObject.h"

namespace PelPlugin::Update {

class PatchMap;

// One installed or offered patch file: a replacement for a packaged bundle or file, kept in the
// download directory.
struct Patch {
  std::int32_t Version = 0;
  float Size = 0;   // as the server states it; only summed for display
  std::string MD5;  // hexadecimal digest of the content; empty: the file is to be deleted

  bool NeedDelete() const { return MD5.empty(); }

  // {"Version": int, "Size": float, "MD5": string}, in that order.
  Data::Json::JObjectRef ToJObj() const;
  // Lenient: a missing or mistyped member reads as 0, 0 and "" (so a missing digest means deletion).
  static Patch FromJObj(const Data::Json::JToken& object);

  // One entry per member of `object`, named by the member; a member that is not an object gives a
  // deletion entry of version 0.
  static PatchMap CreateDicFromJObj(const Data::Json::JObject& object);
  static Data::Json::JObjectRef DicToJObj(const PatchMap& patches);
};

}  // namespace PelPlugin::Update
