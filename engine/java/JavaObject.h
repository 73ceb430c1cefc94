#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class _jobject;  // JNI's object handle (jni.h), named here so that callers need no JNI header

namespace engine::java {

class JavaArg;
class JavaValue;

// A Java object the game holds: a JNI global reference, valid on every thread until the last copy
// is dropped. Empty for Java's null, and always when no JVM runs.
//
// Calls (Call here, CallStatic on JavaClass) take C++ arguments for Java parameters: int32_t for
// int, int64_t for long, bool for boolean, text for String, JavaArg::Object for an object. The
// method's signature follows from them and from the return type asked for: void, int32_t,
// int64_t, bool, std::string, or JavaObject through CallObject with the returned class's name.
// Every call releases the local references it makes. A Java exception (a missing method
// included) is written to the engine's log as an error and cleared; the call then gives the
// return type's empty value (0, false, "", an empty object).
class JavaObject {
 public:
  JavaObject() = default;
  ~JavaObject();
  JavaObject(const JavaObject& other);
  JavaObject& operator=(const JavaObject& other);
  JavaObject(JavaObject&& other) noexcept;
  JavaObject& operator=(JavaObject&& other) noexcept;

  explicit operator bool() const { return ref_ != nullptr; }
  // The global reference, for the bridge's own files.
  _jobject* ref() const { return ref_; }
  // Takes a new global reference to `local` (any JNI reference); empty for null.
  static JavaObject FromLocal(_jobject* local);

  template <typename R = void>
  R Call(std::string_view method, std::initializer_list<JavaArg> args = {}) const;
  // `returnClass` in Java's form: "com.pelmora.NativePluginBase".
  JavaObject CallObject(std::string_view method, std::string_view returnClass,
                        std::initializer_list<JavaArg> args = {}) const;

 private:
  _jobject* ref_ = nullptr;
};

// One argument of a call, with the Java type its parameter is declared as.
class JavaArg {
 public:
  enum class Kind { Int, Long, Boolean, String, Object };

  JavaArg(int32_t value) : kind_(Kind::Int), int_(value) {}
  JavaArg(int64_t value) : kind_(Kind::Long), long_(value) {}
  JavaArg(bool value) : kind_(Kind::Boolean), bool_(value) {}
  JavaArg(std::string_view value) : kind_(Kind::String), text_(value) {}
  JavaArg(const std::string& value) : kind_(Kind::String), text_(value) {}
  JavaArg(const char* value) : kind_(Kind::String), text_(value) {}
  // An object (may be empty: Java's null) for a parameter of class `className`
  // ("com.pelmora.NativeDelegate").
  static JavaArg Object(const JavaObject& object, std::string_view className);

  Kind kind() const { return kind_; }
  int32_t intValue() const { return int_; }
  int64_t longValue() const { return long_; }
  bool boolValue() const { return bool_; }
  std::string_view text() const { return text_; }
  const JavaObject* object() const { return object_; }
  // The parameter's JNI type descriptor: "I", "J", "Z", "Ljava/lang/String;", "Lcom/pelmora/NativeDelegate;".
  std::string Descriptor() const;

 private:
  JavaArg() = default;
  Kind kind_ = Kind::Int;
  int32_t int_ = 0;
  int64_t long_ = 0;
  bool bool_ = false;
  std::string_view text_;  // the text, or the object's class name
  const JavaObject* object_ = nullptr;
};

// A value that came from Java: a method's result, or an argument of a call on a proxy (null,
// Integer, Long, Boolean and String arrive as themselves, anything else as an object).
class JavaValue {
 public:
  using Variant = std::variant<std::monostate, int32_t, int64_t, bool, std::string, JavaObject>;
  JavaValue() = default;
  template <typename T>
  JavaValue(T value) : value_(std::move(value)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  template <typename T>
  bool Is() const {
    return std::holds_alternative<T>(value_);
  }
  // The value as a T; T's empty value when it is something else.
  template <typename T>
  T As() const {
    const T* value = std::get_if<T>(&value_);
    return value != nullptr ? *value : T{};
  }

 private:
  Variant value_;
};

// A Java class the game looked up.
class JavaClass {
 public:
  JavaClass() = default;
  // Looks a class up on the class path by its Java name ("com.pelmora.NativePluginBase"). Empty,
  // with an error in the log, when there is none or no JVM runs.
  static JavaClass Find(std::string_view name);

  explicit operator bool() const { return static_cast<bool>(class_); }
  const std::string& name() const { return name_; }
  // The java.lang.Class object.
  const JavaObject& object() const { return class_; }

  template <typename R = void>
  R CallStatic(std::string_view method, std::initializer_list<JavaArg> args = {}) const;
  JavaObject CallStaticObject(std::string_view method, std::string_view returnClass,
                              std::initializer_list<JavaArg> args = {}) const;

 private:
  std::string name_;
  JavaObject class_;
};

namespace detail {

enum class ReturnKind { Void, Int, Long, Boolean, String, Object };

template <typename R>
constexpr ReturnKind ReturnKindOf() {
  if constexpr (std::is_void_v<R>) {
    return ReturnKind::Void;
  } else if constexpr (std::is_same_v<R, int32_t>) {
    return ReturnKind::Int;
  } else if constexpr (std::is_same_v<R, int64_t>) {
    return ReturnKind::Long;
  } else if constexpr (std::is_same_v<R, bool>) {
    return ReturnKind::Boolean;
  } else {
    static_assert(std::is_same_v<R, std::string>,
                  "a Java call returns void, int32_t, int64_t, bool or std::string");
    return ReturnKind::String;
  }
}

// The one call path: on `target`, or static on `owner` when `target` is null.
JavaValue Invoke(const JavaObject* target, const JavaClass* owner, std::string_view method,
                 ReturnKind returns, std::string_view returnClass, std::initializer_list<JavaArg> args);

}  // namespace detail

template <typename R>
R JavaObject::Call(std::string_view method, std::initializer_list<JavaArg> args) const {
  JavaValue result = detail::Invoke(this, nullptr, method, detail::ReturnKindOf<R>(), {}, args);
  if constexpr (!std::is_void_v<R>) return result.As<R>();
}

template <typename R>
R JavaClass::CallStatic(std::string_view method, std::initializer_list<JavaArg> args) const {
  JavaValue result = detail::Invoke(nullptr, this, method, detail::ReturnKindOf<R>(), {}, args);
  if constexpr (!std::is_void_v<R>) return result.As<R>();
}

}  // namespace engine::java
