#pragma once

#include <cstdint>
#include <string>

#include "foundation/json/JsonException.h"

namespace PelPlugin::Data::Json {

class JArray;

// An array position below 0 or at/after the array's Count.
class JIndexOutOfRangeException : public JsonException {
 public:
  explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
  // "Index {index} out of array range! (count={count},name=\"{name}\")"
  JIndexOutOfRangeException(const JArray& array, int64_t index);
};

}  // namespace PelPlugin::Data::Json
