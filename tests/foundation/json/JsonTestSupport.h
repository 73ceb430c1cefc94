#pragma once

#include <functional>
#include <string>

#include "foundation/json/JsonException.h"

namespace PelPlugin::Data::Json::Testing {

// The message of the JsonException the action raises, or "<no exception>".
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const JsonException& e) {
    return e.what();
  }
  return "<no exception>";
}

}  // namespace PelPlugin::Data::Json::Testing
