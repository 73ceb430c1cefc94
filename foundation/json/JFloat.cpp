/*
 * Conversions, comparison, hashing and text for a number held in single precision. Reading it as
 * double is exact, while integer reads go through TruncateSaturating.
 */
#include "foundation/json/JFloat.h"

#include <functional>

#include "foundation/json/JsonWriter.h"
#include "foundation/json/NumberConversion.h"
#include "foundation/json/NumberFormat.h"

namespace PelPlugin::Data::Json {

int32_t JFloat::AsInt() const {
  return TruncateSaturating<int32_t>(value);
}
int64_t JFloat::AsLong() const {
  return TruncateSaturating<int64_t>(value);
}
float JFloat::AsFloat() const {
  return static_cast<float>(value);
}
double JFloat::AsDouble() const {
  return value;
}

void JFloat::Write(JsonWriter& writer) const {
  writer.Write(value);
}

// Numeric comparison: NaN is unequal to itself.
bool JFloat::Equals(const JToken& other) const {
  // The class must match as well, so a JInt of 1 and a JFloat of 1 are unequal.
  auto* same = dynamic_cast<const JFloat*>(&other);
  return same && same->value == value;
}

// 0.0 and -0.0 compare equal in Equals, and std::hash gives both the same hash.
size_t JFloat::GetHashCode() const {
  return std::hash<float>()(value);
}
// The general format without the ".0" the writer appends.
std::string JFloat::ToString() const {
  return GeneralText(value);
}

}  // namespace PelPlugin::Data::Json
