/*
 * Gives the fixed message text for a token kind; a number that matches no enumerator passes
 * through the switch and comes out as "Unknown".
 */
#include "foundation/json/JType.h"

namespace PelPlugin::Data::Json {

std::string_view JTypeName(JType type) {
  switch (type) {
    case JType::None:
      return "None";
    case JType::Null:
      return "Null";
    case JType::Bool:
      return "Bool";
    case JType::Number:
      return "Number";
    case JType::String:
      return "String";
    case JType::Object:
      return "Object";
    case JType::Array:
      return "Array";
  }
  return "Unknown";
}

}  // namespace PelPlugin::Data::Json
