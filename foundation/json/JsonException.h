#pragma once

#include <stdexcept>
#include <string>

namespace PelPlugin::Data::Json {

// Every error of the JSON layer: malformed text, writer misuse, wrong-kind access, mapping.
class JsonException : public std::runtime_error {
 public:
  explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace PelPlugin::Data::Json
