#pragma once

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// A scalar token: bool, number or string.
class JValue : public JToken {
 public:
  // The native value, dynamically typed.
  virtual JNative Value() const = 0;

  JNative AsValue() const override { return Value(); }
  std::optional<JNative> GetValue() const override { return Value(); }
  JNative OptValue(JNative) const override { return Value(); }

  // Scalar tokens from native values.
  static JValueRef From(bool value);
  static JValueRef From(int32_t value);
  static JValueRef From(int64_t value);
  static JValueRef From(float value);
  static JValueRef From(double value);
  static JValueRef From(std::string value);

 protected:
  explicit JValue(JType type) : JToken(type) {}
};

}  // namespace PelPlugin::Data::Json
