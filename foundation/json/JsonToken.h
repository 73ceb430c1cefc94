#pragma once

#include <cstdint>

namespace PelPlugin::Data::Json {

// What JsonReader::Read produced.
enum class JsonToken : int32_t {
  None = 0,  // nothing read yet, or input exhausted
  ObjectStart = 1,
  PropertyName = 2,
  ObjectEnd = 3,
  ArrayStart = 4,
  ArrayEnd = 5,
  Int = 6,
  Long = 7,
  Float = 8,
  Double = 9,
  String = 10,
  Boolean = 11,
  Null = 12,
};

}  // namespace PelPlugin::Data::Json
