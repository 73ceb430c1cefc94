#pragma once

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// The placeholder answer of a lookup that found nothing. Never produced by parsing.
class JNone final : public JToken {
 public:
  JNone() : JToken(JType::None) {}
  explicit JNone(std::string_view name) : JToken(JType::None, name) {}

  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override { return other.IsNone(); }
  size_t GetHashCode() const override { return 0; }
  std::string ToString() const override { return "null"; }
};

}  // namespace PelPlugin::Data::Json
