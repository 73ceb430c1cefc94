#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/json/JsonToken.h"
#include "foundation/json/NumberText.h"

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

// The common cases (a float found quickly, a whole number of at most 18 digits) are inline, since
// they run for every number of a document; the rest goes out of line.
namespace number_token {
NumberToken ClassifyRest(std::string_view text, const DecimalParts& parts);
}

inline NumberToken ClassifyNumber(std::string_view text) {
  DecimalParts parts = SplitNumber(text);
  NumberToken number;
  if (parts.fraction) {
    if (std::optional<float> quick = QuickFloat(parts)) {
      number.kind = JsonToken::Float;
      number.float_value = *quick;
      return number;
    }
  } else if (parts.digits <= 18) {
    auto value = static_cast<int64_t>(parts.mantissa);
    if (parts.negative) value = -value;
    if (value >= INT32_MIN && value <= INT32_MAX) {
      number.int_value = static_cast<int32_t>(value);
    } else {
      number.kind = JsonToken::Long;
      number.long_value = value;
    }
    return number;
  }
  return number_token::ClassifyRest(text, parts);
}

}  // namespace PelPlugin::Data::Json
