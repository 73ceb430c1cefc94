#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "foundation/json/JsonReader.h"
#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

struct TypeDescription;
using DescribeFunc = const TypeDescription& (*)();

// One member of a registered class: a public field, or a property with a getter and/or setter.
struct MemberDescription {
  std::string name;
  DescribeFunc type;
  bool is_field = false;
  bool readable = false;
  bool writable = false;
  bool ignored = false;
  // Calls `use` with the member's current value.
  std::function<void(const void* object, const std::function<void(const void*)>& use)> read;
  // Calls `fill` with storage of the member's type, then stores it into the member.
  std::function<void(void* object, const std::function<void(void*)>& fill)> write;
};

enum class TypeKind {
  String,
  Float,
  Double,
  Int32,
  Bool,
  Int64,
  OtherScalar,
  Enum,
  List,
  Dictionary,
  Optional,
  Class
};

// What the mapper knows of a type: its kind, and the operations the kind needs, all on untyped
// storage. Created once per type on first use (see Describe); class members are registered.
struct TypeDescription {
  std::type_index type = typeid(void);
  std::string name;
  TypeKind kind = TypeKind::Class;

  // Scalars: writing the exact kind, assigning a JSON value of exactly the type.
  std::function<void(const void*, JsonWriter&)> write_scalar;
  std::function<bool(const JsonValue&, void*)> assign_exact;
  // Classes constructible from a JSON value's type (the type's own conversion).
  std::function<bool(const JsonValue&, void*)> convert;
  // Null into a text clears it.
  std::function<void(void*)> clear;

  // Enumerations: the numeric value, and whether it is written as an unsigned 64-bit number.
  bool enum_wide = false;
  std::function<int64_t(const void*)> enum_get;
  std::function<void(void*, int64_t)> enum_set;

  // Lists, dictionaries, optionals: the element (value) type.
  DescribeFunc element = nullptr;
  std::function<size_t(const void*)> list_size;
  std::function<const void*(const void*, size_t)> list_at;
  std::function<void(void*)> list_clear;
  std::function<void*(void*)> list_append;
  std::function<void(void*)> list_pop;
  std::function<void(const void*, const std::function<void(const std::string&, const void*)>&)> dict_each;
  std::function<void*(void*, std::string_view)> dict_insert;  // converts the name to the key type
  std::function<bool(const void*)> optional_has;
  std::function<const void*(const void*)> optional_get;
  std::function<void*(void*)> optional_emplace;
  std::function<void(void*)> optional_reset;

  // Classes: the registered members (copied on change, so readers see a stable list).
  mutable std::mutex lock;
  std::shared_ptr<const std::vector<MemberDescription>> members;
  bool registered = false;

  std::shared_ptr<const std::vector<MemberDescription>> Members() const {
    std::lock_guard<std::mutex> hold(lock);
    return members;
  }
};

namespace Detail {

std::string TypeName(std::type_index type);
// Enumeration member names, registered with JsonMapper::RegisterEnum.
std::optional<int64_t> EnumValueOf(std::type_index type, std::string_view name);
std::optional<std::string> EnumNameOf(std::type_index type, int64_t value);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (std::is_enum_v<K>) {
    auto value = static_cast<int64_t>(key);
    return EnumNameOf(typeid(K), value).value_or(std::to_string(value));
  } else {
    return std::to_string(key);
  }
}

[[noreturn]] void CannotAssign(std::string_view value, std::string_view value_type, std::string_view target);
std::optional<int64_t> ParseKey(std::string_view name);

template <class K>
K KeyFrom(std::string_view name) {
  if constexpr (std::is_same_v<K, std::string>) {
    return std::string(name);
  } else if constexpr (std::is_enum_v<K>) {
    std::optional<int64_t> value = EnumValueOf(typeid(K), name);
    if (!value) CannotAssign(name, "std::string", TypeName(typeid(K)));
    return static_cast<K>(*value);
  } else {
    static_assert(std::is_integral_v<K>, "dictionary keys are text, integers or enumerations");
    std::optional<int64_t> value = ParseKey(name);
    if (!value || static_cast<int64_t>(static_cast<K>(*value)) != *value)
      CannotAssign(name, "std::string", TypeName(typeid(K)));
    return static_cast<K>(*value);
  }
}

}  // namespace Detail

template <class T>
const TypeDescription& Describe();

namespace Detail {

template <class T, class Variant>
struct IsAlternativeOf;
template <class T, class... Types>
struct IsAlternativeOf<T, std::variant<Types...>> : std::bool_constant<(std::is_same_v<T, Types> || ...)> {};
template <class T>
inline constexpr bool IsJsonValueType = IsAlternativeOf<T, JsonValue>::value;

template <class T>
TypeDescription* MakeDescription() {
  auto* d = new TypeDescription();
  d->type = typeid(T);
  d->name = TypeName(typeid(T));
  d->members = std::make_shared<const std::vector<MemberDescription>>();
  auto exact = [d](auto write) {
    d->write_scalar = [write](const void* value, JsonWriter& writer) {
      write(*static_cast<const T*>(value), writer);
    };
    // Only the reader's own value types can match exactly. The test is made at compile time, as
    // some compilers form this lambda for every T the enclosing function is made for.
    d->assign_exact = [](const JsonValue& json, void* target) {
      if constexpr (IsJsonValueType<T>) {
        if (const T* value = std::get_if<T>(&json)) {
          *static_cast<T*>(target) = *value;
          return true;
        }
      } else {
        (void)json;
        (void)target;
      }
      return false;
    };
  };
  if constexpr (std::is_same_v<T, std::string>) {
    d->name = "std::string";
    d->kind = TypeKind::String;
    exact([](const std::string& v, JsonWriter& w) { w.Write(std::string_view(v)); });
    d->clear = [](void* target) { static_cast<std::string*>(target)->clear(); };
  } else if constexpr (std::is_same_v<T, float>) {
    d->kind = TypeKind::Float;
    exact([](float v, JsonWriter& w) { w.Write(v); });
  } else if constexpr (std::is_same_v<T, double>) {
    d->kind = TypeKind::Double;
    exact([](double v, JsonWriter& w) { w.Write(v); });
  } else if constexpr (std::is_same_v<T, int32_t>) {
    d->kind = TypeKind::Int32;
    exact([](int32_t v, JsonWriter& w) { w.Write(v); });
  } else if constexpr (std::is_same_v<T, bool>) {
    d->kind = TypeKind::Bool;
    exact([](bool v, JsonWriter& w) { w.Write(v); });
  } else if constexpr (std::is_same_v<T, int64_t>) {
    d->kind = TypeKind::Int64;
    exact([](int64_t v, JsonWriter& w) { w.Write(v); });
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    d->kind = TypeKind::Enum;
    d->enum_wide = sizeof(U) == 8 || (std::is_unsigned_v<U> && sizeof(U) == 4);
    d->enum_get = [](const void* value) { return static_cast<int64_t>(*static_cast<const T*>(value)); };
    d->enum_set = [](void* target, int64_t value) { *static_cast<T*>(target) = static_cast<T>(value); };
  } else if constexpr (std::is_arithmetic_v<T>) {
    // Other widths go through the base exporters and importers; a uint64_t is also a reader value.
    d->kind = TypeKind::OtherScalar;
    if constexpr (std::is_same_v<T, uint64_t>) {
      d->assign_exact = [](const JsonValue& json, void* target) {
        if (const uint64_t* value = std::get_if<uint64_t>(&json)) {
          *static_cast<T*>(target) = *value;
          return true;
        }
        return false;
      };
    }
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    d->kind = TypeKind::List;
    d->element = &Describe<E>;
    d->list_size = [](const void* list) { return static_cast<const T*>(list)->size(); };
    d->list_at = [](const void* list, size_t i) -> const void* { return &(*static_cast<const T*>(list))[i]; };
    d->list_clear = [](void* list) { static_cast<T*>(list)->clear(); };
    d->list_append = [](void* list) -> void* { return &static_cast<T*>(list)->emplace_back(); };
    d->list_pop = [](void* list) { static_cast<T*>(list)->pop_back(); };
  } else if constexpr (IsMap<T>::value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    d->kind = TypeKind::Dictionary;
    d->element = &Describe<V>;
    d->dict_each = [](const void* map, const std::function<void(const std::string&, const void*)>& use) {
      for (const auto& [key, value] : *static_cast<const T*>(map)) use(KeyText(key), &value);
    };
    d->dict_insert = [](void* map, std::string_view name) -> void* {
      auto& target = *static_cast<T*>(map);
      K key = KeyFrom<K>(name);
      target.erase(key);
      return &target[key];
    };
  } else if constexpr (IsOptional<T>::value) {
    using E = typename T::value_type;
    d->kind = TypeKind::Optional;
    d->element = &Describe<E>;
    d->optional_has = [](const void* value) { return static_cast<const T*>(value)->has_value(); };
    d->optional_get = [](const void* value) -> const void* { return &**static_cast<const T*>(value); };
    d->optional_emplace = [](void* value) -> void* { return &static_cast<T*>(value)->emplace(); };
    d->optional_reset = [](void* value) { static_cast<T*>(value)->reset(); };
  } else {
    d->kind = TypeKind::Class;
    d->convert = [](const JsonValue& json, void* target) {
      return std::visit(
          [target](const auto& value) {
            using J = std::decay_t<decltype(value)>;
            if constexpr (!std::is_same_v<J, std::monostate> && !std::is_aggregate_v<T> &&
                          std::is_constructible_v<T, const J&> && std::is_move_assignable_v<T>) {
              *static_cast<T*>(target) = T(value);
              return true;
            } else {
              (void)target;
              return false;
            }
          },
          json);
    };
  }
  return d;
}

}  // namespace Detail

// The description of T, created once on first use.
template <class T>
const TypeDescription& Describe() {
  static TypeDescription* description = Detail::MakeDescription<T>();
  return *description;
}

}  // namespace PelPlugin::Data::Json
