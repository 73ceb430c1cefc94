#include "foundation/json/TokenParser.h"

#include <vector>

#include "foundation/json/JArray.h"
#include "foundation/json/JBool.h"
#include "foundation/json/JDouble.h"
#include "foundation/json/JFloat.h"
#include "foundation/json/JInt.h"
#include "foundation/json/JLong.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JString.h"

namespace PelPlugin::Data::Json {

namespace {

// The token for the reader's current value, a new empty collection for a start, or empty.
JTokenRef TokenFor(const JsonReader& reader) {
  switch (reader.Token()) {
    case JsonToken::ObjectStart:
      return Make<JObject>();
    case JsonToken::ArrayStart:
      return Make<JArray>();
    case JsonToken::Int:
      return Make<JInt>(reader.IntValue());
    case JsonToken::Long:
      // Beyond the signed range the model has no exact kind; the nearest double keeps the magnitude.
      if (reader.IsUnsignedLong()) return Make<JDouble>(static_cast<double>(reader.ULongValue()));
      return Make<JLong>(reader.LongValue());
    case JsonToken::Float:
      return Make<JFloat>(reader.FloatValue());
    case JsonToken::Double:
      return Make<JDouble>(reader.DoubleValue());
    case JsonToken::String:
      return Make<JString>(std::string(reader.StringValue()));
    case JsonToken::Boolean:
      return Make<JBool>(reader.BoolValue());
    case JsonToken::Null:
      return Make<JNull>();
    default:
      return {};
  }
}

}  // namespace

JTokenRef ParseToken(JsonReader& reader) {
  JTokenRef root = TokenFor(reader);
  if (!root || !root->IsValid() || root->IsValue()) return root;

  // The open collections, innermost last. Nesting is limited by memory only.
  std::vector<JToken*> open{root.Get()};
  std::string name;
  while (!open.empty() && reader.Read()) {
    JToken* top = open.back();
    JTokenRef value;
    if (top->IsObject()) {
      if (reader.Token() == JsonToken::ObjectEnd) {
        open.pop_back();
        continue;
      }
      if (reader.Token() != JsonToken::PropertyName) continue;
      name.assign(reader.StringValue());
      if (!reader.Read()) break;
      value = TokenFor(reader);
      if (!value) {
        open.pop_back();
        continue;
      }
      // Replace-or-append: with duplicate names the last value wins at the first one's position.
      static_cast<JObject*>(top)->Set(name, value);
    } else {
      if (reader.Token() == JsonToken::ArrayEnd) {
        open.pop_back();
        continue;
      }
      value = TokenFor(reader);
      if (!value) {
        open.pop_back();
        continue;
      }
      static_cast<JArray*>(top)->Add(value);
    }
    if (value->IsObject() || value->IsArray()) open.push_back(value.Get());
  }
  return root;
}

JTokenRef ParseWithReader(std::string_view text) {
  JsonReader reader(text.data(), text.size());
  if (!reader.Read()) return {};
  return ParseToken(reader);
}

}  // namespace PelPlugin::Data::Json
