#pragma once

#include "foundation/json/JValue.h"

namespace PelPlugin::Data::Json {

class JFloat final : public JValue {
 public:
  explicit JFloat(float v = 0) : JValue(JType::Number), value(v) {}

  JNative Value() const override { return value; }
  int32_t AsInt() const override;
  int64_t AsLong() const override;
  float AsFloat() const override;
  double AsDouble() const override;
  std::optional<int32_t> GetInt() const override { return AsInt(); }
  std::optional<int64_t> GetLong() const override { return AsLong(); }
  std::optional<float> GetFloat() const override { return AsFloat(); }
  std::optional<double> GetDouble() const override { return AsDouble(); }
  int32_t OptInt(int32_t) const override { return AsInt(); }
  int64_t OptLong(int64_t) const override { return AsLong(); }
  float OptFloat(float) const override { return AsFloat(); }
  double OptDouble(double) const override { return AsDouble(); }
  std::string OptString(std::string) const override { return ToString(); }

  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;
  size_t GetHashCode() const override;
  std::string ToString() const override;

  float value;
};

}  // namespace PelPlugin::Data::Json
