/*
 * Turns a parser symbol into message text by table lookup, or into decimal digits outside the
 * enum's range.
 */
#include "foundation/json/ParserToken.h"

namespace PelPlugin::Data::Json {

std::string ParserTokenText(int32_t symbol) {
  // Entries must follow the enum's order without gaps: Array is 65548 - 65536 = index 12.
  static constexpr const char* kNames[] = {
      "None",  "Number",    "True",        "False", "Null",     "CharSeq", "Char",
      "Text",  "Object",    "ObjectPrime", "Pair",  "PairRest", "Array",   "ArrayPrime",
      "Value", "ValueRest", "String",      "End",   "Epsilon",
  };
  if (symbol >= Symbol(ParserToken::None) && symbol <= Symbol(ParserToken::Epsilon))
    return kNames[symbol - Symbol(ParserToken::None)];
  return std::to_string(symbol);
}

}  // namespace PelPlugin::Data::Json
