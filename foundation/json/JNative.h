#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace PelPlugin::Data::Json {

// The native value of a scalar token, dynamically typed (what `JValue::Value` gives).
using JNative = std::variant<bool, int32_t, int64_t, float, double, std::string>;

}  // namespace PelPlugin::Data::Json
