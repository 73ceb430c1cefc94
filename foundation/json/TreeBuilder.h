#pragma once

#include <cstddef>

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// Reads JSON text straight into a token tree, for JToken::Parse. It scans with the reader's Lexer
// and follows the reader's grammar decision for decision, so it accepts the same texts, builds the
// same trees and raises the same errors at the same tokens as JsonReader + ParseToken do; it only
// skips the pull interface and the automaton in between. The open collections live on the heap:
// nesting is limited by memory, not by the call stack. Empty when the text holds no token.
JTokenRef BuildTree(const char* data, size_t size);

}  // namespace PelPlugin::Data::Json
