/*
 * Wraps native values in scalar tokens, where the static type at the call picks the overload and
 * so the token class: an int32_t 3 becomes a JInt, an int64_t 3 a JLong. Text is taken by value
 * and moved on.
 */
#include "foundation/json/JValue.h"

#include "foundation/json/JBool.h"
#include "foundation/json/JDouble.h"
#include "foundation/json/JFloat.h"
#include "foundation/json/JInt.h"
#include "foundation/json/JLong.h"
#include "foundation/json/JString.h"

namespace PelPlugin::Data::Json {

JValueRef JValue::From(bool value) {
  return Make<JBool>(value);
}
JValueRef JValue::From(int32_t value) {
  return Make<JInt>(value);
}
JValueRef JValue::From(int64_t value) {
  return Make<JLong>(value);
}
JValueRef JValue::From(float value) {
  return Make<JFloat>(value);
}
JValueRef JValue::From(double value) {
  return Make<JDouble>(value);
}
JValueRef JValue::From(std::string value) {
  return Make<JString>(std::move(value));
}

}  // namespace PelPlugin::Data::Json
