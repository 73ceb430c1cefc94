#pragma once

#include "foundation/json/JValue.h"

namespace PelPlugin::Data::Json {

// A text token (UTF-8 in memory). Its Opt number and bool forms parse the text.
class JString final : public JValue {
 public:
  JString() : JValue(JType::String) {}
  explicit JString(std::string v) : JValue(JType::String), value(std::move(v)) {}

  JNative Value() const override { return value; }
  const std::string& AsString() const override { return value; }
  std::optional<std::string> GetString() const override { return value; }
  std::string OptString(std::string) const override { return value; }
  bool OptBool(bool def) const override;
  int32_t OptInt(int32_t def) const override;
  int64_t OptLong(int64_t def) const override;
  float OptFloat(float def) const override;
  double OptDouble(double def) const override;

  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;
  size_t GetHashCode() const override;
  // The raw text, without quotes or escapes.
  std::string ToString() const override { return value; }

  std::string value;
};

}  // namespace PelPlugin::Data::Json
