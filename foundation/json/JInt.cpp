/*
 * Conversions, comparison, hashing and text for a number held as a 32-bit integer.
 */
#include "foundation/json/JInt.h"

#include <functional>

#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

int32_t JInt::AsInt() const {
  return value;
}
int64_t JInt::AsLong() const {
  return value;
}
// Rounds beyond 24 significant bits: 16777217 becomes 16777216. AsDouble is exact for every
// int32_t.
float JInt::AsFloat() const {
  return static_cast<float>(value);
}
double JInt::AsDouble() const {
  return value;
}

void JInt::Write(JsonWriter& writer) const {
  writer.Write(value);
}

// A JLong or JFloat with the same number is not equal; the class must match.
bool JInt::Equals(const JToken& other) const {
  auto* same = dynamic_cast<const JInt*>(&other);
  return same && same->value == value;
}

size_t JInt::GetHashCode() const {
  return std::hash<int32_t>()(value);
}
std::string JInt::ToString() const {
  return std::to_string(value);
}

}  // namespace PelPlugin::Data::Json
