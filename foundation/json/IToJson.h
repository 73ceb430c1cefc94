#pragma once

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// Something that can describe itself as a JSON object (configuration and other data records).
class IToJson {
 public:
  virtual ~IToJson() = default;
  virtual JObjectRef ToJson() = 0;
};

}  // namespace PelPlugin::Data::Json
