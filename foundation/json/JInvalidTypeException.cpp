/*
 * Builds the messages for two failures: an operation the token's kind does not support, and a
 * native value that cannot become a token.
 */
#include "foundation/json/JInvalidTypeException.h"

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

namespace {
// The operation comes without parentheses, since the text adds them: "Get[int]" reads as "Try to
// do Get[int]() on ...".
std::string WrongKindMessage(const JToken& token, std::string_view operation) {
  std::string message = "Try to do ";
  message.append(operation);
  message.append("() on ");
  message.append(JTypeName(token.Type()));
  message.append(" token! (name=\"");
  message.append(token.Name());
  message.append("\")");
  return message;
}
}  // namespace

JInvalidTypeException::JInvalidTypeException(const JToken& token, std::string_view operation)
    : JsonException(WrongKindMessage(token, operation)) {}

// Returns the exception instead of throwing it, so the caller has to write the throw.
JInvalidTypeException JInvalidTypeException::CannotCast(std::string_view valueType,
                                                        std::string_view tokenType) {
  std::string message = "Can not cast from ";
  message.append(valueType);
  message.append(" to ");
  message.append(tokenType);
  message.append("!");
  return JInvalidTypeException(message);
}

}  // namespace PelPlugin::Data::Json
