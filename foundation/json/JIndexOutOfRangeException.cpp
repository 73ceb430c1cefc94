/*
 * Formats the out-of-range message from the array's count and name at the moment of the failure.
 */
#include "foundation/json/JIndexOutOfRangeException.h"

#include "foundation/json/JArray.h"

namespace PelPlugin::Data::Json {

namespace {
// Index 5 on an array of 3 named items gives: Index 5 out of array range! (count=3,name="items")
std::string OutOfRangeMessage(const JArray& array, int64_t index) {
  std::string message = "Index " + std::to_string(index) + " out of array range! (count=";
  message += std::to_string(array.Count());
  message += ",name=\"";
  message += array.Name();
  message += "\")";
  return message;
}
}  // namespace

JIndexOutOfRangeException::JIndexOutOfRangeException(const JArray& array, int64_t index)
    : JsonException(OutOfRangeMessage(array, index)) {}

}  // namespace PelPlugin::Data::Json
