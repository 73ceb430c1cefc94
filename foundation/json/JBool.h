/*
 * A JSON boolean token whose accessors answer from one stored value; the Opt forms ignore their
 * default because a value is present.
 */
#pragma once

#include "foundation/json/JValue.h"

namespace PelPlugin::Data::Json {

class JBool final : public JValue {
 public:
  explicit JBool(bool v = false) : JValue(JType::Bool), value(v) {}

  JNative Value() const override { return value; }
  bool AsBool() const override { return value; }
  std::optional<bool> GetBool() const override { return value; }
  bool OptBool(bool) const override { return value; }
  std::string OptString(std::string) const override { return ToString(); }

  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;
  size_t GetHashCode() const override;
  // "True" or "False"; the writer prints "true" / "false".
  std::string ToString() const override { return value ? "True" : "False"; }

  // Equality and hash follow this field, so changing it while the token is a key in a hashed
  // container loses the entry.
  bool value;
};

}  // namespace PelPlugin::Data::Json
