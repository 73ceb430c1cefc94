#pragma once

#include <string>
#include <string_view>

#include "foundation/json/JsonException.h"

namespace PelPlugin::Data::Json {

class JToken;

// An operation the token's kind does not support, or a value `JToken::Create` cannot convert.
class JInvalidTypeException : public JsonException {
 public:
  explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
  // "Try to do {operation}() on {kind} token! (name=\"{name}\")"
  JInvalidTypeException(const JToken& token, std::string_view operation);
  // "Can not cast from {valueType} to {tokenType}!"
  static JInvalidTypeException CannotCast(std::string_view valueType, std::string_view tokenType);
};

}  // namespace PelPlugin::Data::Json
