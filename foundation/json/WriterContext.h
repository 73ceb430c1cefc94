#pragma once

#include <cstdint>

namespace PelPlugin::Data::Json {

// One open object or array of a JsonWriter, plus one for the top level.
struct WriterContext {
  int32_t Count = 0;  // items begun at this level
  bool InArray = false;
  bool InObject = false;
  bool ExpectingValue = false;  // a property name was written and its value is due
};

}  // namespace PelPlugin::Data::Json
