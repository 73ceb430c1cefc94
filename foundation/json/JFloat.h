/*
 * Declares the number token that stores its value as a 32-bit float and answers the numeric
 * accessors by converting it.
 */
#pragma once

#include "foundation/json/JNumber.h"

namespace PelPlugin::Data::Json {

class JFloat final : public JNumber {
 public:
  explicit JFloat(float v = 0) : value(v) {}

  JNative Value() const override { return value; }
  int32_t AsInt() const override;
  int64_t AsLong() const override;
  float AsFloat() const override;
  double AsDouble() const override;

  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;
  size_t GetHashCode() const override;
  std::string ToString() const override;

  // Writable from outside; a change alters what Equals and GetHashCode answer.
  float value;
};

}  // namespace PelPlugin::Data::Json
