/*
 * Implements the text token's lenient number and bool reads, along with its writing, equality and
 * hash. Each Opt method parses the whole of value anew on every call and keeps no result.
 */
#include "foundation/json/JString.h"

#include <functional>

#include "foundation/json/JsonWriter.h"
#include "foundation/json/TextParsing.h"

namespace PelPlugin::Data::Json {

// The parser returns an empty optional for text it does not accept, and only then is def used. The
// numeric forms below work alike.
bool JString::OptBool(bool def) const {
  return ParseBoolText(value).value_or(def);
}
int32_t JString::OptInt(int32_t def) const {
  return ParseInt32Text(value).value_or(def);
}
int64_t JString::OptLong(int64_t def) const {
  return ParseInt64Text(value).value_or(def);
}
float JString::OptFloat(float def) const {
  return ParseFloatText(value).value_or(def);
}
double JString::OptDouble(double def) const {
  return ParseDoubleText(value).value_or(def);
}

void JString::Write(JsonWriter& writer) const {
  writer.Write(std::string_view(value));
}

// Compares the text exactly, byte by byte; the member name plays no part.
bool JString::Equals(const JToken& other) const {
  auto* same = dynamic_cast<const JString*>(&other);
  return same && same->value == value;
}

size_t JString::GetHashCode() const {
  return std::hash<std::string>()(value);
}

}  // namespace PelPlugin::Data::Json
