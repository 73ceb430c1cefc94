/*
 * Declares the token for an explicit null, which carries no data beyond its kind and name.
 */
#pragma once

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// The JSON null.
class JNull final : public JToken {
 public:
  JNull() : JToken(JType::Null) {}
  explicit JNull(std::string_view name) : JToken(JType::Null, name) {}

  void Write(JsonWriter& writer) const override;
  // Only the kind counts, so nulls under different names are equal, which the constant hash below
  // matches.
  bool Equals(const JToken& other) const override { return other.IsNull(); }
  size_t GetHashCode() const override { return 0; }
  std::string ToString() const override { return "null"; }
};

}  // namespace PelPlugin::Data::Json
