#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "foundation/json/JInvalidTypeException.h"
#include "foundation/json/JNative.h"
#include "foundation/json/JType.h"
#include "foundation/json/MemberName.h"
#include "foundation/json/Ref.h"

namespace PelPlugin::Data::Json {

class JsonWriter;
class JToken;
class JValue;
class JCollection;
class JObject;
class JArray;

using JTokenRef = Ref<JToken>;
using JValueRef = Ref<JValue>;
using JCollectionRef = Ref<JCollection>;
using JObjectRef = Ref<JObject>;
using JArrayRef = Ref<JArray>;

// Root of the token tree. Tokens live on the heap and are shared by reference (`JTokenRef`); a tree
// owns its members, and one token may be referenced from several places.
//
// Looking something up never yields an empty reference: a missing member or path answers a `JNone`
// placeholder that still answers every accessor. Three accessor families give the caller the
// failure style: As* throws JInvalidTypeException on the wrong kind, Get* returns an empty
// optional / empty reference, Opt* returns the caller's default.
class JToken : public RefCounted {
 public:
  JToken(const JToken&) = delete;
  JToken& operator=(const JToken&) = delete;
  ~JToken() override = default;

  JType Type() const { return type_; }
  // The member name under which the token was last stored into a JObject (or a placeholder's name).
  const std::string& Name() const { return name_.Str(); }
  void SetName(const std::string& name) { name_ = MemberName(name); }
  // Shares the text of a name an object already holds.
  void SetName(const MemberName& name) { name_ = name; }

  // Kind tests.
  bool Is(JType type) const { return type_ == type; }
  bool IsNone() const { return type_ == JType::None; }
  bool IsNull() const { return type_ == JType::Null; }
  bool IsBool() const { return type_ == JType::Bool; }
  bool IsNumber() const { return type_ == JType::Number; }
  bool IsString() const { return type_ == JType::String; }
  bool IsObject() const { return type_ == JType::Object; }
  bool IsArray() const { return type_ == JType::Array; }
  // Every kind but None and Null.
  bool IsValid() const { return type_ != JType::None && type_ != JType::Null; }
  // A JValue instance: bool, number or string.
  bool IsValue() const { return type_ == JType::Bool || type_ == JType::Number || type_ == JType::String; }

  // Indexing. Objects look members up by name (a position is read as the decimal text of a name);
  // arrays take positions (a name must be a decimal integer). Other kinds throw.
  virtual JTokenRef operator[](int32_t index) const;
  virtual JTokenRef operator[](std::string_view name) const;
  virtual void Set(int32_t index, JTokenRef token);
  virtual void Set(std::string_view name, JTokenRef token);
  // Path lookup, parts separated by '.': "a.b.0.c". A missing part answers a JNone named after it.
  virtual JTokenRef Get(std::string_view path) const;
  virtual int32_t Count() const;

  // As family: throws JInvalidTypeException when the kind does not fit.
  virtual JNative AsValue() const;
  virtual bool AsBool() const;
  virtual int32_t AsInt() const;
  virtual int64_t AsLong() const;
  virtual float AsFloat() const;
  virtual double AsDouble() const;
  virtual const std::string& AsString() const;
  virtual JCollectionRef AsCollection() const;
  virtual JArrayRef AsArray() const;
  virtual JObjectRef AsObject() const;

  // Get family: empty when the kind does not fit.
  virtual std::optional<JNative> GetValue() const;
  virtual std::optional<bool> GetBool() const;
  virtual std::optional<int32_t> GetInt() const;
  virtual std::optional<int64_t> GetLong() const;
  virtual std::optional<float> GetFloat() const;
  virtual std::optional<double> GetDouble() const;
  virtual std::optional<std::string> GetString() const;
  virtual JCollectionRef GetCollection() const;
  virtual JArrayRef GetArray() const;
  virtual JObjectRef GetObject() const;

  // Opt family: `def` when the kind does not fit. A JString also parses its text for the number
  // and bool forms, and every scalar answers OptString with its plain text.
  virtual JNative OptValue(JNative def) const;
  virtual bool OptBool(bool def) const;
  virtual int32_t OptInt(int32_t def) const;
  virtual int64_t OptLong(int64_t def) const;
  virtual float OptFloat(float def) const;
  virtual double OptDouble(double def) const;
  virtual std::string OptString(std::string def) const;
  virtual JCollectionRef OptCollection(JCollectionRef def) const;
  virtual JArrayRef OptArray(JArrayRef def) const;
  virtual JObjectRef OptObject(JObjectRef def) const;
  // Convenience forms: the empty string, a new empty array, a new empty object.
  std::string OptString() const { return OptString(std::string()); }
  JCollectionRef OptCollection() const;
  JArrayRef OptArray() const;
  JObjectRef OptObject() const;

  // Enumerations convert through their numeric value; values naming no member pass through.
  template <class E>
  requires std::is_enum_v<E> E AsEnum()
  const { return static_cast<E>(AsInt()); }
  template <class E>
  requires std::is_enum_v<E> E OptEnum(E def)
  const { return static_cast<E>(OptInt(static_cast<int32_t>(def))); }

  // Conversions to native values go through the As family (the optional forms are the Get family).
  explicit operator bool() const { return AsBool(); }
  explicit operator int32_t() const { return AsInt(); }
  explicit operator int64_t() const { return AsLong(); }
  explicit operator float() const { return AsFloat(); }
  explicit operator double() const { return AsDouble(); }
  explicit operator std::string() const { return AsString(); }

  // Writes the token through a writer (scalars need an enclosing array or object).
  virtual void Write(JsonWriter& writer) const = 0;

  // Scalars: same class and equal value. None equals None, Null equals Null. Collections: identity.
  virtual bool Equals(const JToken& other) const;
  virtual size_t GetHashCode() const;

  // Collections: compact JSON text. Scalars: plain text (strings unquoted, "True"/"False");
  // None and Null: "null".
  virtual std::string ToString() const = 0;
  // Pretty JSON text; a scalar raises the writer's JsonException "Can't add a value here".
  std::string ToFormatString() const;

  // The top-level token of the text; empty when the text holds no token (empty, only white space
  // and comments); throws JsonException on malformed text.
  static JTokenRef Parse(std::string_view text);
  // As Parse, but any failure gives `def`; an empty text still gives no token. A null text gives def.
  static JTokenRef OptParse(std::string_view text, JTokenRef def);
  static JTokenRef OptParse(const char* text, JTokenRef def);

  // Tokens from native values.
  static JTokenRef From(bool value);
  static JTokenRef From(int32_t value);
  static JTokenRef From(int64_t value);
  static JTokenRef From(float value);
  static JTokenRef From(double value);
  static JTokenRef From(std::string value);
  static JTokenRef From(const char* value);  // null gives a JNull
  static JTokenRef From(std::optional<bool> value);
  static JTokenRef From(std::optional<int32_t> value);
  static JTokenRef From(std::optional<int64_t> value);
  static JTokenRef From(std::optional<float> value);
  static JTokenRef From(std::optional<double> value);

  // A token for any value: nothing -> JNull, a token -> itself, text -> JString, bool, int32, float,
  // int64, double -> their kinds, an optional -> its content, any other range -> a JArray of Create
  // of each item. Other types (8/16-bit, unsigned, ...) throw JInvalidTypeException.
  template <class V>
  static JTokenRef Create(const V& value);

 protected:
  explicit JToken(JType type) : type_(type) {}
  JToken(JType type, std::string_view name) : type_(type), name_(name) {}
  void SetType(JType type) { type_ = type; }

 private:
  static JTokenRef NewNull();
  static JTokenRef NewArray();
  static void AppendToArray(JToken& array, JTokenRef item);
  static std::string TypeNameOf(const std::type_info& type);
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};
  template <class T>
  struct IsRef : std::false_type {};
  template <class T>
  struct IsRef<Ref<T>> : std::true_type {};
  template <class T>
  struct IsVariant : std::false_type {};
  template <class... T>
  struct IsVariant<std::variant<T...>> : std::true_type {};

  // The type first: it fills the room the reference count leaves before the next 8-byte field.
  JType type_;
  MemberName name_;
};

// Token comparison: the same reference, or both present and equal by Equals. An absent token
// equals nothing but another absent one.
bool operator==(const JTokenRef& left, const JTokenRef& right);
inline bool operator==(const JTokenRef& left, std::nullptr_t) {
  return !left;
}

template <class V>
JTokenRef JToken::Create(const V& value) {
  using D = std::remove_cvref_t<V>;
  if constexpr (std::is_same_v<D, std::nullptr_t> || std::is_same_v<D, std::nullopt_t>) {
    return NewNull();
  } else if constexpr (IsRef<D>::value) {
    if (!value) return NewNull();
    return JTokenRef(value);
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    return From(std::string(value));
  } else if constexpr (std::is_same_v<std::decay_t<D>, const char*> ||
                       std::is_same_v<std::decay_t<D>, char*>) {
    return From(static_cast<const char*>(value));
  } else if constexpr (std::is_same_v<D, bool>) {
    return From(value);
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D> && sizeof(D) == 4 &&
                       !std::is_same_v<D, wchar_t>) {
    return From(static_cast<int32_t>(value));
  } else if constexpr (std::is_same_v<D, float>) {
    return From(value);
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D> && sizeof(D) == 8) {
    return From(static_cast<int64_t>(value));
  } else if constexpr (std::is_same_v<D, double>) {
    return From(value);
  } else if constexpr (IsOptional<D>::value) {
    if (!value) return NewNull();
    return Create(*value);
  } else if constexpr (IsVariant<D>::value) {
    return std::visit([](const auto& item) { return Create(item); }, value);
  } else if constexpr (std::ranges::range<D>) {
    JTokenRef array = NewArray();
    for (const auto& item : value) AppendToArray(*array, Create(item));
    return array;
  } else {
    throw JInvalidTypeException::CannotCast(TypeNameOf(typeid(D)), "JToken");
  }
}

}  // namespace PelPlugin::Data::Json

template <>
struct std::hash<PelPlugin::Data::Json::JTokenRef> {
  size_t operator()(const PelPlugin::Data::Json::JTokenRef& token) const {
    return token ? token->GetHashCode() : 0;
  }
};
