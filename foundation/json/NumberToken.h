#pragma once

#include <cstdint>
#include <optional>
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

// As ClassifyNumber, with the parts of the text already split.
inline NumberToken ClassifyNumber(std::string_view text, const DecimalParts& parts) {
  NumberToken number;
  if (parts.fraction) {
    if (std::optional<float> quick = QuickFloat(parts)) {
      number.kind = JsonToken::Float;
      number.float_value = *quick;
      return number;
    }
  } else if (parts.exponent == 0) {
    // Every digit is in the mantissa (at most nineteen), so the magnitude is exact.
    uint64_t magnitude = parts.mantissa;
    if (parts.negative) {
      if (magnitude <= uint64_t{1} << 31) {
        number.int_value = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
      } else if (magnitude <= uint64_t{1} << 63) {
        number.kind = JsonToken::Long;
        number.long_value = static_cast<int64_t>(0 - magnitude);
      }
      // (Below the signed range there is no kind: an Int 0.)
    } else if (magnitude <= INT32_MAX) {
      number.int_value = static_cast<int32_t>(magnitude);
    } else {
      number.kind = JsonToken::Long;
      number.is_unsigned = magnitude > INT64_MAX;
      number.long_value = static_cast<int64_t>(magnitude);
    }
    return number;
  }
  return number_token::ClassifyRest(text, parts);
}

inline NumberToken ClassifyNumber(std::string_view text) {
  return ClassifyNumber(text, SplitNumber(text));
}

}  // namespace PelPlugin::Data::Json
