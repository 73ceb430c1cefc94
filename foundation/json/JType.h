#pragma once

#include <cstdint>
#include <string_view>

namespace PelPlugin::Data::Json {

// The kind of a token. The values are fixed: they are compared and stored as numbers.
enum class JType : int32_t {
  None = 0,  // absent member or path
  Null = 1,
  Bool = 2,
  Number = 3,
  String = 4,
  Object = 5,
  Array = 6,
};

// The member name, as used in messages ("None", "Number", ...).
std::string_view JTypeName(JType type);

}  // namespace PelPlugin::Data::Json
