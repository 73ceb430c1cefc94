#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace PelPlugin::Data::Json {

// Reading numbers and booleans out of text, as a JString's Opt accessors do. Surrounding white
// space is ignored; anything else that does not fit gives no value.
// "true"/"false" in any letter case.
std::optional<bool> ParseBoolText(std::string_view text);
// Optional sign and decimal digits; must fit the type.
std::optional<int32_t> ParseInt32Text(std::string_view text);
std::optional<int64_t> ParseInt64Text(std::string_view text);
// Decimal notation with optional sign and exponent, ',' group separators in the integer part
// tolerated; a value beyond the type's range gives no value.
std::optional<float> ParseFloatText(std::string_view text);
std::optional<double> ParseDoubleText(std::string_view text);

}  // namespace PelPlugin::Data::Json
