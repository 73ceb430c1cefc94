/*
 * Conversions, comparison, hashing and text for a number held as a 64-bit integer, where every
 * narrower read can lose information.
 */
#include "foundation/json/JLong.h"

#include <functional>

#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

// Keeps the low 32 bits, as a cast between integer widths does.
int32_t JLong::AsInt() const {
  // Going through unsigned types makes the cut plain modulo 2^32: 4294967297 gives 1, and
  // 2147483648 gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
int64_t JLong::AsLong() const {
  return value;
}
float JLong::AsFloat() const {
  return static_cast<float>(value);
}
// Exact up to 2^53 in magnitude; beyond that the result may be rounded.
double JLong::AsDouble() const {
  return static_cast<double>(value);
}

void JLong::Write(JsonWriter& writer) const {
  writer.Write(value);
}

bool JLong::Equals(const JToken& other) const {
  auto* same = dynamic_cast<const JLong*>(&other);
  return same && same->value == value;
}

size_t JLong::GetHashCode() const {
  return std::hash<int64_t>()(value);
}
std::string JLong::ToString() const {
  return std::to_string(value);
}

}  // namespace PelPlugin::Data::Json
