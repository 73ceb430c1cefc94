/*
 * Supplies the base behaviour of every token kind, which the concrete classes override where they
 * can do better. Left alone, indexing, Count and the As family throw, the Get family answers empty
 * and the Opt family returns the caller's default. Parsing goes through BuildTree, and the From
 * overloads wrap native values in the matching scalar class. The private helpers near the end
 * serve the Create template in the header, which can then build nulls and arrays without seeing
 * those classes in full.
 */
#include "foundation/json/JToken.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "foundation/json/JArray.h"
#include "foundation/json/JBool.h"
#include "foundation/json/JDouble.h"
#include "foundation/json/JFloat.h"
#include "foundation/json/JInt.h"
#include "foundation/json/JLong.h"
#include "foundation/json/JNone.h"
#include "foundation/json/JNull.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JString.h"
#include "foundation/json/JsonReader.h"
#include "foundation/json/JsonWriter.h"
#include "foundation/json/TreeBuilder.h"

namespace PelPlugin::Data::Json {

// The operation text ends up in the exception message, together with this token's kind and name.
JTokenRef JToken::operator[](int32_t) const {
  throw JInvalidTypeException(*this, "Get[int]");
}
JTokenRef JToken::operator[](std::string_view) const {
  throw JInvalidTypeException(*this, "Get[string]");
}
void JToken::Set(int32_t, JTokenRef) {
  throw JInvalidTypeException(*this, "Set[int]");
}
void JToken::Set(std::string_view, JTokenRef) {
  throw JInvalidTypeException(*this, "Set[string]");
}
// Unlike indexing, a path lookup on a kind without members does not throw. The placeholder is
// named after the whole remaining path.
JTokenRef JToken::Get(std::string_view path) const {
  return Make<JNone>(std::string(path));
}
int32_t JToken::Count() const {
  throw JInvalidTypeException(*this, "Count");
}

JNative JToken::AsValue() const {
  throw JInvalidTypeException(*this, "AsValue");
}
bool JToken::AsBool() const {
  throw JInvalidTypeException(*this, "AsBool");
}
int32_t JToken::AsInt() const {
  throw JInvalidTypeException(*this, "AsInt");
}
int64_t JToken::AsLong() const {
  throw JInvalidTypeException(*this, "AsLong");
}
float JToken::AsFloat() const {
  throw JInvalidTypeException(*this, "AsFloat");
}
double JToken::AsDouble() const {
  throw JInvalidTypeException(*this, "AsDouble");
}
const std::string& JToken::AsString() const {
  throw JInvalidTypeException(*this, "AsString");
}
JCollectionRef JToken::AsCollection() const {
  throw JInvalidTypeException(*this, "AsCollection");
}
JArrayRef JToken::AsArray() const {
  throw JInvalidTypeException(*this, "AsArray");
}
JObjectRef JToken::AsObject() const {
  throw JInvalidTypeException(*this, "AsObject");
}

// This family reports a wrong kind by an empty result, so callers can test it without a try block.
std::optional<JNative> JToken::GetValue() const {
  return std::nullopt;
}
std::optional<bool> JToken::GetBool() const {
  return std::nullopt;
}
std::optional<int32_t> JToken::GetInt() const {
  return std::nullopt;
}
std::optional<int64_t> JToken::GetLong() const {
  return std::nullopt;
}
std::optional<float> JToken::GetFloat() const {
  return std::nullopt;
}
std::optional<double> JToken::GetDouble() const {
  return std::nullopt;
}
std::optional<std::string> JToken::GetString() const {
  return std::nullopt;
}
JCollectionRef JToken::GetCollection() const {
  return {};
}
JArrayRef JToken::GetArray() const {
  return {};
}
JObjectRef JToken::GetObject() const {
  return {};
}

JNative JToken::OptValue(JNative def) const {
  return def;
}
bool JToken::OptBool(bool def) const {
  return def;
}
int32_t JToken::OptInt(int32_t def) const {
  return def;
}
int64_t JToken::OptLong(int64_t def) const {
  return def;
}
float JToken::OptFloat(float def) const {
  return def;
}
double JToken::OptDouble(double def) const {
  return def;
}
std::string JToken::OptString(std::string def) const {
  return def;
}
JCollectionRef JToken::OptCollection(JCollectionRef def) const {
  return def;
}
JArrayRef JToken::OptArray(JArrayRef def) const {
  return def;
}
JObjectRef JToken::OptObject(JObjectRef def) const {
  return def;
}

// Relies on the virtual GetCollection, so a kind only has to override that. The fallback is a
// fresh array not attached to anything: adding to it leaves the tree unchanged.
JCollectionRef JToken::OptCollection() const {
  JCollectionRef collection = GetCollection();
  return collection ? collection : JCollectionRef(Make<JArray>());
}
JArrayRef JToken::OptArray() const {
  JArrayRef array = GetArray();
  return array ? array : Make<JArray>();
}
JObjectRef JToken::OptObject() const {
  JObjectRef object = GetObject();
  return object ? object : Make<JObject>();
}

// Identity is the default; kinds that compare by value override both this and GetHashCode, and the
// two must agree.
bool JToken::Equals(const JToken& other) const {
  return this == &other;
}
size_t JToken::GetHashCode() const {
  return std::hash<const void*>()(this);
}

std::string JToken::ToFormatString() const {
  JsonWriter writer;
  // Has to be set before Write, which produces the text.
  writer.SetPrettyPrint(true);
  Write(writer);
  return writer.TakeString();
}

JTokenRef JToken::Parse(std::string_view text) {
  return BuildTree(text.data(), text.size());
}

// Only an exception leads to def. Text holding no token parses without one, so the caller gets an
// empty reference and should check for it.
JTokenRef JToken::OptParse(std::string_view text, JTokenRef def) {
  try {
    return Parse(text);
  } catch (const std::exception&) {
    return def;
  }
}

JTokenRef JToken::OptParse(const char* text, JTokenRef def) {
  // Tested first because building a string_view from a null pointer is undefined.
  if (!text) return def;
  return OptParse(std::string_view(text), std::move(def));
}

JTokenRef JToken::From(bool value) {
  return Make<JBool>(value);
}
JTokenRef JToken::From(int32_t value) {
  return Make<JInt>(value);
}
JTokenRef JToken::From(int64_t value) {
  return Make<JLong>(value);
}
JTokenRef JToken::From(float value) {
  return Make<JFloat>(value);
}
JTokenRef JToken::From(double value) {
  return Make<JDouble>(value);
}
JTokenRef JToken::From(std::string value) {
  return Make<JString>(std::move(value));
}
JTokenRef JToken::From(const char* value) {
  // Checked before JString is built, since std::string must not be constructed from a null
  // pointer.
  if (!value) return Make<JNull>();
  return Make<JString>(value);
}

namespace {
// Shared by the optional overloads below. The dereferenced value selects the plain overload of its
// own type, so an optional int64_t gives a JLong even when the number would fit a JInt.
template <class T>
JTokenRef FromOptional(const std::optional<T>& value) {
  if (!value) return Make<JNull>();
  return JToken::From(*value);
}
}  // namespace

JTokenRef JToken::From(std::optional<bool> value) {
  return FromOptional(value);
}
JTokenRef JToken::From(std::optional<int32_t> value) {
  return FromOptional(value);
}
JTokenRef JToken::From(std::optional<int64_t> value) {
  return FromOptional(value);
}
JTokenRef JToken::From(std::optional<float> value) {
  return FromOptional(value);
}
JTokenRef JToken::From(std::optional<double> value) {
  return FromOptional(value);
}

JTokenRef JToken::NewNull() {
  return Make<JNull>();
}
JTokenRef JToken::NewArray() {
  return Make<JArray>();
}
// The cast is unchecked, so the token passed in must be a JArray. Create meets this by passing
// what NewArray returned.
void JToken::AppendToArray(JToken& array, JTokenRef item) {
  static_cast<JArray&>(array).Add(std::move(item));
}

// Gives a readable type name for the message of a failed Create.
std::string JToken::TypeNameOf(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

bool operator==(const JTokenRef& left, const JTokenRef& right) {
  // Covers two absent tokens as well as a shared one. It also means a JFloat holding NaN equals
  // itself through the same reference, although its Equals says otherwise.
  if (left.Get() == right.Get()) return true;
  // Both sides must be present before Equals is called, so an absent token is unequal to a JNull.
  return left && right && left->Equals(*right);
}

}  // namespace PelPlugin::Data::Json
