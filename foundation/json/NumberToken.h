#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/json/JsonToken.h"

namespace PelPlugin::Data::Json {

// The typed value of a number text (`ProcessNumber`): a fraction or exponent makes it a Float when
// it fits the float range, else a Double; a whole number is an Int when it fits 32 bits, else a
// Long (a uint64_t beyond the signed range); anything else is an Int 0.
struct NumberToken {
  JsonToken kind = JsonToken::Int;
  bool is_unsigned = false;
  int32_t int_value = 0;
  int64_t long_value = 0;  // the bits of the uint64_t when is_unsigned
  float float_value = 0;
  double double_value = 0;
};

NumberToken ClassifyNumber(std::string_view text);

}  // namespace PelPlugin::Data::Json
