/*
 * Conversions, comparison, hash and text of a JSON double, all worked out from its stored value.
 */
#include "foundation/json/JDouble.h"

#include <functional>

#include "foundation/json/JsonWriter.h"
#include "foundation/json/NumberConversion.h"
#include "foundation/json/NumberFormat.h"

namespace PelPlugin::Data::Json {

int32_t JDouble::AsInt() const {
  return TruncateSaturating<int32_t>(value);
}
int64_t JDouble::AsLong() const {
  return TruncateSaturating<int64_t>(value);
}
// Rounds to float precision: 16777217.0 becomes 16777216.
float JDouble::AsFloat() const {
  return static_cast<float>(value);
}
double JDouble::AsDouble() const {
  return value;
}

void JDouble::Write(JsonWriter& writer) const {
  writer.Write(value);
}

// Numeric comparison: NaN is unequal to itself.
bool JDouble::Equals(const JToken& other) const {
  // Only another JDouble can match, so an integer token of the same size is unequal.
  auto* same = dynamic_cast<const JDouble*>(&other);
  return same && same->value == value;
}

// 0.0 and -0.0 compare equal, and std::hash gives them the same hash, as equal tokens need.
size_t JDouble::GetHashCode() const {
  return std::hash<double>()(value);
}
// The general format without the ".0" the writer appends.
std::string JDouble::ToString() const {
  return GeneralText(value);
}

}  // namespace PelPlugin::Data::Json
