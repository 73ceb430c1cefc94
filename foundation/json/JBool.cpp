/*
 * Writes, compares and hashes a JSON boolean by its value alone; a token of another type is never
 * equal to it.
 */
#include "foundation/json/JBool.h"

#include <functional>

#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

void JBool::Write(JsonWriter& writer) const {
  writer.Write(value);
}

bool JBool::Equals(const JToken& other) const {
  auto* same = dynamic_cast<const JBool*>(&other);
  return same && same->value == value;
}

size_t JBool::GetHashCode() const {
  return std::hash<bool>()(value);
}

}  // namespace PelPlugin::Data::Json
