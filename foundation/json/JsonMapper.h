#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/json/JsonException.h"
#include "foundation/json/JsonIgnoreAttribute.h"
#include "foundation/json/JsonReader.h"
#include "foundation/json/JsonWriter.h"
#include "foundation/json/TypeDescription.h"

namespace PelPlugin::Data::Json {

template <class T>
class ClassRegistration;

// Converts between JSON text and plain data objects by their members, through the reader and the
// writer directly (no token tree in between). C++ has no run-time reflection, so class types are
// described by registration:
//
//   JsonMapper::RegisterType<Point>("Point").Field("x", &Point::x).Property("Length", &Point::Length);
//
// Scalars (bool, integers, float, double, std::string), enumerations, std::vector, std::map and
// std::unordered_map (text, integer or enumeration keys) and std::optional need no registration.
// May be called from several threads; registration should happen before a type is mapped.
class JsonMapper {
 public:
  using ExporterFunc = std::function<void(const void* value, JsonWriter& writer)>;
  using ImporterFunc = std::function<void(const JsonValue& json, void* target)>;
  template <class T>
  using TypedExporterFunc = std::function<void(const T& value, JsonWriter& writer)>;
  template <class TJson, class TValue>
  using TypedImporterFunc = std::function<TValue(const TJson& json)>;

  static constexpr int max_nesting_depth = 100;

  // The JSON text of the value (the shared writer, reset and set to `pretty`).
  template <class T>
  static std::string ToJson(const T& value, bool pretty = false) {
    return WriteShared(&value, Describe<T>(), pretty);
  }
  // A null value raises std::invalid_argument("obj").
  template <class T>
  static std::string ToJson(const T* value, bool pretty = false) {
    if (!value) throw std::invalid_argument("obj");
    return ToJson(*value, pretty);
  }
  template <class T>
  static void ToJson(const T& value, JsonWriter& writer) {
    WriteValue(&value, Describe<T>(), writer, 0);
  }

  // A new T from the text, or nothing when there is no value (empty text, null).
  template <class T>
  static std::optional<T> ToObject(std::string_view text) {
    JsonReader reader(text.data(), text.size());
    return ToObject<T>(reader);
  }
  template <class T>
  static std::optional<T> ToObject(std::istream& source) {
    JsonReader reader(source);
    return ToObject<T>(reader);
  }
  template <class T>
  static std::optional<T> ToObject(JsonReader& reader) {
    T result{};
    if (!ReadValue(Describe<T>(), reader, &result, 0)) return std::nullopt;
    return result;
  }

  template <class T>
  static void RegisterExporter(TypedExporterFunc<T> exporter) {
    AddExporter(typeid(T), [exporter = std::move(exporter)](const void* value, JsonWriter& writer) {
      exporter(*static_cast<const T*>(value), writer);
    });
  }
  // TJson is the type the reader gives (int32_t, int64_t, uint64_t, float, double, std::string, bool).
  template <class TJson, class TValue>
  static void RegisterImporter(TypedImporterFunc<TJson, TValue> importer) {
    AddImporter(typeid(TJson), typeid(TValue),
                [importer = std::move(importer)](const JsonValue& json, void* target) {
                  *static_cast<TValue*>(target) = importer(std::get<TJson>(json));
                });
  }
  static void UnregisterExporters();
  static void UnregisterImporters();

  // Describes a class by its members; `name` is how messages spell the type.
  template <class T>
  static ClassRegistration<T> RegisterType(std::string name = {});
  // Member names of an enumeration, for dictionary keys.
  template <class E>
  requires std::is_enum_v<E>
  static void RegisterEnum(const std::vector<std::pair<std::string, E>>& names) {
    std::vector<std::pair<std::string, int64_t>> numeric;
    for (const auto& [name, value] : names) numeric.emplace_back(name, static_cast<int64_t>(value));
    AddEnumNames(typeid(E), std::move(numeric));
  }

 private:
  template <class T>
  friend class ClassRegistration;

  static std::string WriteShared(const void* value, const TypeDescription& type, bool pretty);
  static void WriteValue(const void* value, const TypeDescription& type, JsonWriter& writer, int depth);
  // Reads one value into target; false when there was none (array end, null, end of input).
  static bool ReadValue(const TypeDescription& type, JsonReader& reader, void* target, int depth);
  static void AddExporter(std::type_index type, ExporterFunc exporter);
  static void AddImporter(std::type_index json, std::type_index target, ImporterFunc importer);
  static void AddEnumNames(std::type_index type, std::vector<std::pair<std::string, int64_t>> names);
  static void AddMember(const TypeDescription& type, MemberDescription member);
  static void MarkRegistered(const TypeDescription& type, std::string name);
};

// Adds the members of a class, in declaration order (written: properties first, then fields).
template <class T>
class ClassRegistration {
 public:
  template <class M>
  ClassRegistration& Field(std::string name, M T::*member) {
    return AddField(std::move(name), member, false);
  }
  template <class M>
  ClassRegistration& Field(std::string name, M T::*member, JsonIgnoreAttribute) {
    return AddField(std::move(name), member, true);
  }
  // A read-only property.
  template <class M>
  ClassRegistration& Property(std::string name, M (T::*getter)() const) {
    using V = std::decay_t<M>;
    MemberDescription m = Base<V>(std::move(name));
    m.readable = true;
    m.read = [getter](const void* object, const std::function<void(const void*)>& use) {
      V value = (static_cast<const T*>(object)->*getter)();
      use(&value);
    };
    JsonMapper::AddMember(Describe<T>(), std::move(m));
    return *this;
  }
  template <class M, class S>
  ClassRegistration& Property(std::string name, M (T::*getter)() const, void (T::*setter)(S)) {
    Property(name, getter);
    return Setter<std::decay_t<M>>(std::move(name), setter, true);
  }
  template <class S>
  ClassRegistration& WriteOnlyProperty(std::string name, void (T::*setter)(S)) {
    return Setter<std::decay_t<S>>(std::move(name), setter, false);
  }
  template <class M, class S>
  ClassRegistration& Property(std::string name, M (T::*getter)() const, void (T::*setter)(S),
                              JsonIgnoreAttribute) {
    MemberDescription m = Base<std::decay_t<M>>(std::move(name));
    m.ignored = true;
    JsonMapper::AddMember(Describe<T>(), std::move(m));
    (void)getter;
    (void)setter;
    return *this;
  }

 private:
  template <class V>
  static MemberDescription Base(std::string name) {
    MemberDescription m;
    m.name = std::move(name);
    m.type = &Describe<V>;
    return m;
  }

  template <class M>
  ClassRegistration& AddField(std::string name, M T::*member, bool ignored) {
    MemberDescription m = Base<M>(std::move(name));
    m.is_field = true;
    m.readable = true;
    m.writable = true;
    m.ignored = ignored;
    m.read = [member](const void* object, const std::function<void(const void*)>& use) {
      use(&(static_cast<const T*>(object)->*member));
    };
    m.write = [member](void* object, const std::function<void(void*)>& fill) {
      fill(&(static_cast<T*>(object)->*member));
    };
    JsonMapper::AddMember(Describe<T>(), std::move(m));
    return *this;
  }

  // Adds the setter to the property of that name (or a write-only property).
  template <class V, class S>
  ClassRegistration& Setter(std::string name, void (T::*setter)(S), bool has_getter) {
    MemberDescription m = Base<V>(std::move(name));
    m.writable = true;
    m.readable = has_getter;
    m.write = [setter](void* object, const std::function<void(void*)>& fill) {
      V value{};
      fill(&value);
      (static_cast<T*>(object)->*setter)(std::move(value));
    };
    JsonMapper::AddMember(Describe<T>(), std::move(m));
    return *this;
  }
};

template <class T>
ClassRegistration<T> JsonMapper::RegisterType(std::string name) {
  static_assert(std::is_class_v<T>, "only class types are registered");
  MarkRegistered(Describe<T>(), std::move(name));
  return ClassRegistration<T>();
}

}  // namespace PelPlugin::Data::Json
