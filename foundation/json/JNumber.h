#pragma once

#include "foundation/json/JValue.h"

namespace PelPlugin::Data::Json {

// What the four number kinds share: every Get and Opt accessor of a number answers with the As
// conversion of its own kind (a number never falls back to the default), and its text is its
// plain number text.
class JNumber : public JValue {
 public:
  std::optional<int32_t> GetInt() const override { return AsInt(); }
  std::optional<int64_t> GetLong() const override { return AsLong(); }
  std::optional<float> GetFloat() const override { return AsFloat(); }
  std::optional<double> GetDouble() const override { return AsDouble(); }
  int32_t OptInt(int32_t) const override { return AsInt(); }
  int64_t OptLong(int64_t) const override { return AsLong(); }
  float OptFloat(float) const override { return AsFloat(); }
  double OptDouble(double) const override { return AsDouble(); }
  std::string OptString(std::string) const override { return ToString(); }

 protected:
  JNumber() : JValue(JType::Number) {}
};

}  // namespace PelPlugin::Data::Json
