/*
 * Converts between native objects and JSON by walking type descriptions recursively, with untyped
 * pointers whose real type the description tells. Writing sends each value to its description's
 * own functions, then to an exporter, then to the enumeration or class member rules. Reading pulls
 * tokens one at a time and fills the target in place, with scalars passing through a chain of
 * conversions. Converters and enumeration names live in one process-wide set of tables under
 * separate locks, while members live in each type's description. Class types must be registered
 * before they are mapped, unless an exporter writes them.
 */
#include "foundation/json/JsonMapper.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/json/NumberFormat.h"

namespace PelPlugin::Data::Json {

namespace {

using ImporterKey = std::pair<std::type_index, std::type_index>;  // JSON value type, target type

// Each lock guards the tables or the writer declared after it. The base tables are filled once by
// the constructor; registration and unregistration touch only the custom ones.
struct Tables {
  std::mutex exporters_lock;
  std::map<std::type_index, JsonMapper::ExporterFunc> base_exporters_table;
  std::map<std::type_index, JsonMapper::ExporterFunc> custom_exporters_table;
  std::mutex importers_lock;
  std::map<ImporterKey, JsonMapper::ImporterFunc> base_importers_table;
  std::map<ImporterKey, JsonMapper::ImporterFunc> custom_importers_table;
  std::mutex enums_lock;
  std::map<std::type_index, std::vector<std::pair<std::string, int64_t>>> enum_names;
  // Held for a whole WriteShared call, exporters included. An exporter must therefore write to the
  // writer it is given and not call the ToJson that returns text, which would take this lock again
  // on the same thread.
  std::mutex writer_lock;
  JsonWriter static_writer;

  template <class T, class W>
  void BaseExporter(W write) {
    // The cast back to T is sound because the entry is stored under typeid(T) and looked up by the
    // description's type.
    base_exporters_table[typeid(T)] = [write](const void* value, JsonWriter& writer) {
      write(*static_cast<const T*>(value), writer);
    };
  }

  template <class J, class T>
  void BaseImporter() {
    // The key names J, so std::get finds that alternative active. The static_cast does no range
    // check: 300 read for a uint8_t is stored as 44.
    base_importers_table[{typeid(J), typeid(T)}] = [](const JsonValue& json, void* target) {
      *static_cast<T*>(target) = static_cast<T>(std::get<J>(json));
    };
  }

  Tables() {
    // Types narrower than 32 bits all fit an int32_t. uint32_t does not, as 4294967295 shows, so
    // it goes through the 64-bit form below.
    auto as_int = [](auto value, JsonWriter& writer) { writer.Write(static_cast<int32_t>(value)); };
    auto as_ulong = [](auto value, JsonWriter& writer) { writer.Write(static_cast<uint64_t>(value)); };
    BaseExporter<uint8_t>(as_int);
    BaseExporter<int8_t>(as_int);
    BaseExporter<int16_t>(as_int);
    BaseExporter<uint16_t>(as_int);
    // A char is text of length one, unlike int8_t, which is written as a number. The importer for
    // char at the end of this constructor is its counterpart.
    BaseExporter<char>([](char value, JsonWriter& writer) { writer.Write(std::string_view(&value, 1)); });
    BaseExporter<uint32_t>(as_ulong);
    BaseExporter<uint64_t>(as_ulong);

    BaseImporter<int32_t, uint8_t>();
    BaseImporter<int32_t, int8_t>();
    BaseImporter<int32_t, int16_t>();
    BaseImporter<int32_t, uint16_t>();
    BaseImporter<int32_t, uint32_t>();
    BaseImporter<int32_t, int64_t>();
    BaseImporter<int32_t, uint64_t>();
    BaseImporter<int32_t, float>();
    BaseImporter<int32_t, double>();
    BaseImporter<int64_t, uint32_t>();
    // The reader gives every fraction within the float range as a float, and whole numbers beyond
    // 32 bits as int64: without these a double or uint64_t member could not read 0.5 or 3000000000.
    BaseImporter<float, double>();
    BaseImporter<int64_t, double>();
    BaseImporter<int64_t, uint64_t>();
    base_importers_table[{typeid(std::string), typeid(char)}] = [](const JsonValue& json, void* target) {
      const std::string& text = std::get<std::string>(json);
      // Exactly one byte is accepted: "" and "ab" throw, and so does a single character that takes
      // several bytes in UTF-8. CannotAssign does not return, so text[0] below exists.
      if (text.size() != 1) Detail::CannotAssign(text, "std::string", "char");
      *static_cast<char*>(target) = text[0];
    };
  }
};

// Built on first use, which C++ makes thread-safe, so a registration run during static
// initialization also finds the tables ready.
Tables& Shared() {
  static Tables tables;
  return tables;
}

// A custom exporter hides the base one for the same type. The function is returned as a copy so
// that it runs after the lock is released; an empty one means none was found.
JsonMapper::ExporterFunc FindExporter(std::type_index type) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.exporters_lock);
  auto custom = tables.custom_exporters_table.find(type);
  if (custom != tables.custom_exporters_table.end()) return custom->second;
  auto base = tables.base_exporters_table.find(type);
  if (base != tables.base_exporters_table.end()) return base->second;
  return {};
}

// Same order and copying as FindExporter, but both types must match exactly: an importer for
// int32_t is not tried when the reader gave an int64_t.
JsonMapper::ImporterFunc FindImporter(std::type_index json, std::type_index target) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.importers_lock);
  auto custom = tables.custom_importers_table.find({json, target});
  if (custom != tables.custom_importers_table.end()) return custom->second;
  auto base = tables.base_importers_table.find({json, target});
  if (base != tables.base_importers_table.end()) return base->second;
  return {};
}

// The type of the alternative now held, which forms the first half of an importer key.
std::type_index TypeOfValue(const JsonValue& json) {
  return std::visit([](const auto& value) -> std::type_index { return typeid(value); }, json);
}

// The value as messages show it.
std::string TextOf(const JsonValue& json) {
  return std::visit(
      [](const auto& value) -> std::string {
        using J = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<J, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<J, bool>) {
          // Tested ahead of the last branch, where std::to_string would turn a bool into 1 or 0.
          return value ? "True" : "False";
        } else if constexpr (std::is_same_v<J, float> || std::is_same_v<J, double>) {
          return GeneralText(value);
        } else if constexpr (std::is_same_v<J, std::monostate>) {
          return "";
        } else {
          return std::to_string(value);
        }
      },
      json);
}

[[noreturn]] void NotRegistered(const TypeDescription& type) {
  throw JsonException("Type " + type.name + " is not registered with the mapper");
}

// Skips one value (with everything inside it).
void SkipValue(JsonReader& reader) {
  // Counts open containers. A scalar leaves the depth at 0 and ends after one token; [1,[2]] goes
  // 1, 1, 2, 2, 1, 0 and stops on its own closing bracket.
  int depth = 0;
  do {
    if (!reader.Read()) return;
    JsonToken token = reader.Token();
    if (token == JsonToken::ObjectStart || token == JsonToken::ArrayStart) ++depth;
    if (token == JsonToken::ObjectEnd || token == JsonToken::ArrayEnd) --depth;
    // A closing token came where a value was expected, so the enclosing container has ended.
    if (depth < 0) return;
  } while (depth > 0);
}

// Tries the conversions from most to least specific, and the first that succeeds ends the search.
// A custom importer is consulted only when assign_exact is absent or declines the value.
void AssignScalar(const TypeDescription& type, const JsonValue& json, void* target) {
  if (type.assign_exact && type.assign_exact(json, target)) return;
  std::type_index json_type = TypeOfValue(json);
  if (JsonMapper::ImporterFunc importer = FindImporter(json_type, type.type)) {
    importer(json, target);
    return;
  }
  // Enumerations accept whole numbers here; text needs an importer or the type's own convert.
  if (type.kind == TypeKind::Enum) {
    if (auto* i = std::get_if<int32_t>(&json)) return type.enum_set(target, *i);
    if (auto* l = std::get_if<int64_t>(&json)) return type.enum_set(target, *l);
    if (auto* u = std::get_if<uint64_t>(&json)) return type.enum_set(target, static_cast<int64_t>(*u));
  }
  if (type.convert && type.convert(json, target)) return;
  Detail::CannotAssign(TextOf(json), Detail::TypeName(json_type), type.name);
}

}  // namespace

namespace Detail {

std::string TypeName(std::type_index type) {
  // Spelled out because the demangled name would be the long basic_string template.
  if (type == std::type_index(typeid(std::string))) return "std::string";
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
  // the raw type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

// Returns nothing both for an enumeration without registered names and for an unknown name. The
// comparison is case-sensitive.
std::optional<int64_t> EnumValueOf(std::type_index type, std::string_view name) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.enums_lock);
  auto found = tables.enum_names.find(type);
  if (found == tables.enum_names.end()) return std::nullopt;
  for (const auto& [member, value] : found->second)
    if (member == name) return value;
  return std::nullopt;
}

// When several names share a value, the one registered first is returned.
std::optional<std::string> EnumNameOf(std::type_index type, int64_t value) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.enums_lock);
  auto found = tables.enum_names.find(type);
  if (found == tables.enum_names.end()) return std::nullopt;
  for (const auto& [member, number] : found->second)
    if (number == value) return member;
  return std::nullopt;
}

// Always throws. Callers count on that and carry on as if the bad value had been ruled out.
void CannotAssign(std::string_view value, std::string_view value_type, std::string_view target) {
  throw JsonException("Can't assign value '" + std::string(value) + "' (type " + std::string(value_type) +
                      ") to type " + std::string(target));
}

// The whole name must be a decimal number that fits int64_t: "-12" gives -12, while "12a", "+5"
// and an empty name give nothing.
std::optional<int64_t> ParseKey(std::string_view name) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

}  // namespace Detail

// The lock covers everything from the reset to the copy of the text, since all callers share one
// writer.
std::string JsonMapper::WriteShared(const void* value, const TypeDescription& type, bool pretty) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.writer_lock);
  JsonWriter& writer = tables.static_writer;
  // Also clears what a previous call left behind if it ended in an exception.
  writer.Reset();
  writer.SetPrettyPrint(pretty);
  WriteValue(value, type, writer, 0);
  return writer.ToString();
}

// The kinds handled in the switch return before the exporter lookup, so a custom exporter for,
// say, int32_t or a list type is not used.
void JsonMapper::WriteValue(const void* value, const TypeDescription& type, JsonWriter& writer, int depth) {
  // The outermost value has depth 0, so depth 100 is still written and 101 throws.
  if (depth > max_nesting_depth)
    throw JsonException("Max allowed object depth reached while trying to export from type " + type.name);
  switch (type.kind) {
    case TypeKind::Optional:
      if (!type.optional_has(value)) {
        writer.Write(nullptr);
        return;
      }
      // Same depth, because an optional adds no nesting to the JSON.
      WriteValue(type.optional_get(value), type.element(), writer, depth);
      return;
    case TypeKind::String:
    case TypeKind::Float:
    case TypeKind::Double:
    case TypeKind::Int32:
    case TypeKind::Bool:
    case TypeKind::Int64:
      type.write_scalar(value, writer);
      return;
    case TypeKind::List: {
      const TypeDescription& element = type.element();
      writer.WriteArrayStart();
      size_t count = type.list_size(value);
      for (size_t i = 0; i < count; ++i) WriteValue(type.list_at(value, i), element, writer, depth + 1);
      writer.WriteArrayEnd();
      return;
    }
    case TypeKind::Dictionary: {
      const TypeDescription& element = type.element();
      writer.WriteObjectStart();
      type.dict_each(value, [&](const std::string& key, const void* item) {
        writer.WritePropertyName(key);
        WriteValue(item, element, writer, depth + 1);
      });
      writer.WriteObjectEnd();
      return;
    }
    default:
      break;
  }
  // An exporter takes over the value completely, so a class that has one needs no registration.
  if (ExporterFunc exporter = FindExporter(type.type)) {
    exporter(value, writer);
    return;
  }
  // Without an exporter an enumeration is written as its number, even when its names are
  // registered.
  if (type.kind == TypeKind::Enum) {
    int64_t number = type.enum_get(value);
    if (type.enum_wide)
      writer.Write(static_cast<uint64_t>(number));
    else
      writer.Write(static_cast<int32_t>(number));
    return;
  }
  if (type.kind != TypeKind::Class || !type.registered) NotRegistered(type);
  // Holding the shared pointer keeps this list alive: AddMember publishes a new list and does not
  // alter this one.
  std::shared_ptr<const std::vector<MemberDescription>> members = type.Members();
  writer.WriteObjectStart();
  // Properties go first, then fields. Registering field a, property b, field c writes b, a, c.
  for (bool fields : {false, true}) {
    for (const MemberDescription& member : *members) {
      if (member.is_field != fields || member.ignored || !member.readable) continue;
      writer.WritePropertyName(member.name);
      // The member hands its value to a callback because a getter's result is a local that lives
      // only during that call.
      member.read(value, [&](const void* item) { WriteValue(item, member.type(), writer, depth + 1); });
    }
  }
  writer.WriteObjectEnd();
}

// Reads the value's first token itself and, on success, leaves the reader on its last one. After
// false, callers look at the token to tell a null from the end of an array.
bool JsonMapper::ReadValue(const TypeDescription& type, JsonReader& reader, void* target, int depth) {
  if (depth > max_nesting_depth)
    throw JsonException("Max allowed object depth reached while trying to import to type " + type.name);
  if (!reader.Read()) return false;
  const TypeDescription* current = &type;
  JsonToken token = reader.Token();
  // Checked before the optional is unwrapped, so the end of an array does not give it a value.
  if (token == JsonToken::ArrayEnd) return false;
  if (current->kind == TypeKind::Optional) {
    if (token == JsonToken::Null) {
      current->optional_reset(target);
      return false;
    }
    // The contained value is created first and then filled in place; from here on the element's
    // description applies.
    target = current->optional_emplace(target);
    current = &current->element();
  }
  const TypeDescription& t = *current;

  switch (token) {
    case JsonToken::ObjectStart: {
      if (t.kind != TypeKind::Dictionary && t.kind != TypeKind::Class)
        throw JsonException("Type " + t.name + " can't act as an object");
      if (t.kind == TypeKind::Class && !t.registered) NotRegistered(t);
      std::shared_ptr<const std::vector<MemberDescription>> members = t.Members();
      std::string name;
      // A nested read stops on its own closing token, so an ObjectEnd seen here belongs to this
      // object.
      while (reader.Read() && reader.Token() != JsonToken::ObjectEnd) {
        if (reader.Token() != JsonToken::PropertyName) continue;
        name.assign(reader.StringValue());
        if (t.kind == TypeKind::Dictionary) {
          // The result is not needed: with a null the key stays, holding whatever the null rules
          // below leave in the slot.
          ReadValue(t.element(), reader, t.dict_insert(target, name), depth + 1);
          continue;
        }
        const MemberDescription* member = nullptr;
        // Ignored members do not match, so their names are treated like unknown ones: skipped if
        // the reader's SkipNonMembers is on, otherwise an exception.
        for (const MemberDescription& candidate : *members)
          if (candidate.name == name && !candidate.ignored) member = &candidate;
        if (member && member->writable) {
          // For a field the slot is the field itself. For a property it is a fresh value passed to
          // the setter afterwards, so a null for a class-typed property still calls the setter,
          // with a default object.
          member->write(target, [&](void* slot) { ReadValue(member->type(), reader, slot, depth + 1); });
        } else if (member) {
          // A read-only property: its value is read and dropped.
          SkipValue(reader);
        } else if (reader.SkipNonMembers()) {
          SkipValue(reader);
        } else {
          throw JsonException("The type " + t.name + " doesn't have the property '" + name + "'");
        }
      }
      return true;
    }
    case JsonToken::ArrayStart: {
      if (t.kind != TypeKind::List) throw JsonException("Type " + t.name + " can't act as an array");
      const TypeDescription& element = t.element();
      // Elements already in the target are dropped, so the list is replaced and not extended.
      t.list_clear(target);
      while (true) {
        // A slot is added before it is known whether an element follows. For [1,null] into a list
        // of optionals, three slots are added, the third read meets the closing bracket, and its
        // slot is popped, leaving two.
        void* slot = t.list_append(target);
        bool more = false;
        // An element that reads as nothing is the array's end, unless it was a null.
        if (ReadValue(element, reader, slot, depth + 1) || reader.Token() == JsonToken::Null) more = true;
        if (!more) {
          t.list_pop(target);
          break;
        }
      }
      return true;
    }
    case JsonToken::Null:
      // Null empties a string or a list, leaves a class or dictionary as it was, and throws for
      // other kinds. It does not reach the importers.
      if (t.kind == TypeKind::String) {
        t.clear(target);
        return false;
      }
      if (t.kind == TypeKind::Class) return false;
      if (t.kind == TypeKind::List) {
        t.list_clear(target);
        return false;
      }
      if (t.kind == TypeKind::Dictionary) return false;
      throw JsonException("Can't assign null to an Instance of type " + t.name);
    default:
      AssignScalar(t, reader.Value(), target);
      return true;
  }
}

void JsonMapper::AddExporter(std::type_index type, ExporterFunc exporter) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.exporters_lock);
  // Registering the same type again replaces the earlier exporter.
  tables.custom_exporters_table[type] = std::move(exporter);
}

void JsonMapper::AddImporter(std::type_index json, std::type_index target, ImporterFunc importer) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.importers_lock);
  tables.custom_importers_table[{json, target}] = std::move(importer);
}

void JsonMapper::UnregisterExporters() {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.exporters_lock);
  // The base exporters stay, so the built-in conversions apply again where a custom one had hidden
  // them.
  tables.custom_exporters_table.clear();
}

void JsonMapper::UnregisterImporters() {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.importers_lock);
  tables.custom_importers_table.clear();
}

void JsonMapper::AddEnumNames(std::type_index type, std::vector<std::pair<std::string, int64_t>> names) {
  Tables& tables = Shared();
  std::lock_guard<std::mutex> hold(tables.enums_lock);
  // Replaces the whole list for that enumeration; names from an earlier call are not merged in.
  tables.enum_names[type] = std::move(names);
}

// Adds a member or merges it into the one of the same name, so names stay unique in the list and a
// member keeps its first position, type and field flag.
void JsonMapper::AddMember(const TypeDescription& type, MemberDescription member) {
  auto& description = const_cast<TypeDescription&>(type);
  std::lock_guard<std::mutex> hold(description.lock);
  // Changes go into a copy that is swapped in at the end, so a mapping already walking the old
  // list is not disturbed.
  auto members = std::make_shared<std::vector<MemberDescription>>(*description.members);
  for (MemberDescription& existing : *members) {
    if (existing.name != member.name) continue;
    // The setter of a property registered with its getter, or a registration repeated.
    if (member.write) {
      existing.write = member.write;
      existing.writable = true;
    }
    if (member.read) {
      existing.read = member.read;
      existing.readable = true;
    }
    // The latest registration decides, so repeating a member without the ignore mark makes it
    // mapped again.
    existing.ignored = member.ignored;
    description.members = std::move(members);
    return;
  }
  members->push_back(std::move(member));
  description.members = std::move(members);
}

// Sets the flag that reading and writing test, so a class without members is accepted too and
// written as an empty object. An empty name keeps the current one.
void JsonMapper::MarkRegistered(const TypeDescription& type, std::string name) {
  auto& description = const_cast<TypeDescription&>(type);
  std::lock_guard<std::mutex> hold(description.lock);
  description.registered = true;
  if (!name.empty()) description.name = std::move(name);
}

}  // namespace PelPlugin::Data::Json
