#include "foundation/json/NumberToken.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace PelPlugin::Data::Json {

namespace {

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// True when the number is below 1 in magnitude (it underflowed rather than overflowed).
bool BelowOne(const DecimalParts& parts) {
  if (parts.mantissa == 0) return true;
  return parts.exponent + parts.digits - 1 < 0;
}

}  // namespace

namespace number_token {

NumberToken ClassifyRest(std::string_view text, const DecimalParts& parts) {
  NumberToken number;
  if (parts.fraction) {
    // Far outside the float range (even its subnormals) the float parse could only fail.
    int64_t magnitude = parts.exponent + parts.digits - 1;
    bool float_possible = parts.mantissa == 0 || (magnitude >= -50 && magnitude <= 40);
    if (float_possible && ParseWhole(text, number.float_value)) {
      number.kind = JsonToken::Float;
      return number;
    }
    if (ParseWhole(text, number.double_value)) {
      number.kind = JsonToken::Double;
      return number;
    }
    if (BelowOne(parts)) {
      // Too small for either: rounds to zero, which is within the float range.
      number.kind = JsonToken::Float;
      number.float_value = parts.negative ? -0.0f : 0.0f;
      return number;
    }
    // Beyond every range, and no integer either.
    return number;
  }
  if (ParseWhole(text, number.int_value)) return number;
  if (ParseWhole(text, number.long_value)) {
    number.kind = JsonToken::Long;
    return number;
  }
  uint64_t unsigned_value = 0;
  if (ParseWhole(text, unsigned_value)) {
    number.kind = JsonToken::Long;
    number.is_unsigned = true;
    number.long_value = static_cast<int64_t>(unsigned_value);
    return number;
  }
  number.int_value = 0;
  return number;
}

}  // namespace number_token

}  // namespace PelPlugin::Data::Json
