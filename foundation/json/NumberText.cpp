#include "foundation/json/NumberText.h"

#include <bit>
#include <cfloat>

namespace PelPlugin::Data::Json {

DecimalParts SplitNumber(std::string_view text) {
  DecimalParts parts;
  const char* p = text.data();
  const char* end = p + text.size();
  if (p < end && *p == '-') {
    parts.negative = true;
    ++p;
  }
  auto take = [&](char c) {
    if (parts.digits == 0 && c == '0') return false;  // leading zero: not significant
    if (parts.digits < 19) {
      parts.mantissa = parts.mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++parts.digits;
      return false;
    }
    if (c != '0') parts.exact = false;
    return true;  // dropped: the value's scale grows by one digit
  };
  for (; p < end && *p >= '0' && *p <= '9'; ++p)
    if (take(*p)) ++parts.exponent;
  if (p < end && *p == '.') {
    parts.fraction = true;
    for (++p; p < end && *p >= '0' && *p <= '9'; ++p)
      if (!take(*p)) --parts.exponent;
    // Zeros before the first significant digit still shift the scale.
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    parts.fraction = true;
    ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    int64_t exponent = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if (exponent < 100000000) exponent = exponent * 10 + (*p - '0');
    parts.exponent += negative ? -exponent : exponent;
  }
  return parts;
}

std::optional<float> QuickFloat(const DecimalParts& parts) {
  if (!parts.exact) return std::nullopt;
  if (parts.mantissa == 0) return parts.negative ? -0.0f : 0.0f;
  if (parts.exponent < -22 || parts.exponent > 22) return std::nullopt;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Powers of ten up to 1e22 are exact doubles, so this is within about one double ulp of the value.
  double value = static_cast<double>(parts.mantissa);
  value = parts.exponent < 0 ? value / kPowers[-parts.exponent] : value * kPowers[parts.exponent];
  if (value > FLT_MAX || value < FLT_MIN) return std::nullopt;
  // The 29 low mantissa bits are what rounding to float drops; next to the half-way pattern the
  // approximation could round the wrong way.
  auto dropped = static_cast<int64_t>(std::bit_cast<uint64_t>(value) & ((uint64_t{1} << 29) - 1));
  if (dropped - (int64_t{1} << 28) <= 16 && (int64_t{1} << 28) - dropped <= 16) return std::nullopt;
  float result = static_cast<float>(value);
  return parts.negative ? -result : result;
}

}  // namespace PelPlugin::Data::Json
