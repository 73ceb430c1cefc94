#pragma once

#include "foundation/json/JToken.h"
#include "foundation/json/JsonReader.h"

namespace PelPlugin::Data::Json {

// Converts the reader's current token, and for an object or array start everything up to its end,
// into a token tree. Empty when the current token starts no value (none, property name, an end).
// The tree is built with an explicit stack, so any nesting the reader accepts is fine.
JTokenRef ParseToken(JsonReader& reader);

// The top-level token of the text read through a JsonReader; what JToken::Parse gives, by the
// longer way (kept to check the two against each other).
JTokenRef ParseWithReader(std::string_view text);

}  // namespace PelPlugin::Data::Json
