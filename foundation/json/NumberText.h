#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace PelPlugin::Data::Json {

// The parts of a JSON number text that the scanner has already checked: value = ±mantissa x 10^exponent.
struct DecimalParts {
  bool negative = false;
  bool fraction = false;  // has '.', 'e' or 'E'
  bool exact = true;      // the mantissa holds every significant digit (at most 19)
  int digits = 0;         // significant digits in the mantissa
  uint64_t mantissa = 0;
  int64_t exponent = 0;
};

DecimalParts SplitNumber(std::string_view text);

// The float nearest to the number when it can be told quickly and surely (normal float range,
// moderate exponents, not next to a rounding tie); otherwise no value, and the caller parses fully.
std::optional<float> QuickFloat(const DecimalParts& parts);

}  // namespace PelPlugin::Data::Json
