/*
 * Calls Java methods by name through JNI and hands the results back as C++ values. Both static and
 * instance calls end in detail::Invoke, which checks the target, opens a LocalFrame, builds the
 * signature, looks up the method, converts the arguments and makes the call. A failure on the way
 * is taken or logged there and becomes an empty value of the requested kind. Object results and
 * found classes are kept as global references owned by JavaObject, so they outlive the frame in
 * which they were obtained.
 */
#include "engine/java/JavaObject.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/java/JniSupport.h"

namespace engine::java {
namespace {

// "com.pelmora.NativePluginBase" → "com/pelmora/NativePluginBase", as JNI names classes.
std::string InternalName(std::string_view javaName) {
  std::string name(javaName);
  for (char& c : name) {
    if (c == '.') c = '/';
  }
  return name;
}

std::string ReturnDescriptor(detail::ReturnKind kind, std::string_view returnClass) {
  switch (kind) {
    case detail::ReturnKind::Void:
      return "V";
    case detail::ReturnKind::Int:
      return "I";
    case detail::ReturnKind::Long:
      return "J";
    case detail::ReturnKind::Boolean:
      return "Z";
    case detail::ReturnKind::String:
      return "Ljava/lang/String;";
    case detail::ReturnKind::Object:
      // Leaves the switch because an object's descriptor needs the class name: java.util.List
      // becomes "Ljava/util/List;".
      break;
  }
  return "L" + InternalName(returnClass) + ";";
}

// Local references made inside it (arguments, results, the class of the target) are freed when
// it ends, so that a long run of calls leaves the thread's local reference table as it found it.
class LocalFrame {
 public:
  // A failed push leaves no frame of its own, so the destructor must not pop one: that would free
  // references belonging to an outer frame.
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
  ~LocalFrame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool pushed() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

jvalue ToJava(JNIEnv* env, const JavaArg& arg) {
  // jvalue is a union, so the member set here must agree with the letter Descriptor gives for the
  // same kind; JNI reads the argument by the signature alone.
  jvalue value{};
  switch (arg.kind()) {
    case JavaArg::Kind::Int:
      value.i = arg.intValue();
      break;
    case JavaArg::Kind::Long:
      value.j = arg.longValue();
      break;
    case JavaArg::Kind::Boolean:
      value.z = arg.boolValue() ? JNI_TRUE : JNI_FALSE;
      break;
    case JavaArg::Kind::String:
      value.l = jni::NewString(env, arg.text());
      break;
    case JavaArg::Kind::Object:
      // The reference is borrowed from the JavaObject, which has to stay alive until the call
      // returns. A missing object is passed as Java null.
      value.l = arg.object() != nullptr ? arg.object()->ref() : nullptr;
      break;
  }
  return value;
}

// A non-null target selects the instance call, otherwise the static one on owner. An exception
// thrown by the Java method is left pending for Invoke to take.
JavaValue CallMethod(JNIEnv* env, jobject target, jclass owner, jmethodID id, detail::ReturnKind kind,
                     const jvalue* args) {
  switch (kind) {
    case detail::ReturnKind::Void:
      target != nullptr ? env->CallVoidMethodA(target, id, args)
                        : env->CallStaticVoidMethodA(owner, id, args);
      return {};
    case detail::ReturnKind::Int:
      return static_cast<int32_t>(target != nullptr ? env->CallIntMethodA(target, id, args)
                                                    : env->CallStaticIntMethodA(owner, id, args));
    case detail::ReturnKind::Long:
      return static_cast<int64_t>(target != nullptr ? env->CallLongMethodA(target, id, args)
                                                    : env->CallStaticLongMethodA(owner, id, args));
    case detail::ReturnKind::Boolean:
      return (target != nullptr ? env->CallBooleanMethodA(target, id, args)
                                : env->CallStaticBooleanMethodA(owner, id, args)) == JNI_TRUE;
    case detail::ReturnKind::String:
    case detail::ReturnKind::Object:
      break;
  }
  jobject result = target != nullptr ? env->CallObjectMethodA(target, id, args)
                                     : env->CallStaticObjectMethodA(owner, id, args);
  // After a throw the result is not usable, and converting it would make further JNI calls with an
  // exception pending, which JNI forbids for most functions.
  if (env->ExceptionCheck()) return {};
  if (kind == detail::ReturnKind::String) return jni::ToUtf8(env, static_cast<jstring>(result));
  return JavaObject::FromLocal(result);
}

// The empty value of the kind asked for, so that a failed call still answers with the right type.
JavaValue EmptyValue(detail::ReturnKind kind) {
  switch (kind) {
    case detail::ReturnKind::Int:
      return int32_t{0};
    case detail::ReturnKind::Long:
      return int64_t{0};
    case detail::ReturnKind::Boolean:
      return false;
    case detail::ReturnKind::String:
      return std::string();
    case detail::ReturnKind::Void:
    case detail::ReturnKind::Object:
      break;
  }
  return {};
}

}  // namespace

JavaObject::~JavaObject() {
  if (ref_ == nullptr) return;
  // Without an environment there is nothing to release the reference through, so it is left alone.
  if (JNIEnv* env = jni::Env()) env->DeleteGlobalRef(ref_);
}

JavaObject::JavaObject(const JavaObject& other) {
  if (other.ref_ == nullptr) return;
  // Each copy gets a global reference of its own, so either object can be destroyed first. Without
  // an environment the copy is empty.
  if (JNIEnv* env = jni::Env()) ref_ = env->NewGlobalRef(other.ref_);
}

JavaObject& JavaObject::operator=(const JavaObject& other) {
  // The copy is made first and then moved in; the move assignment releases the reference held
  // before.
  if (this != &other) *this = JavaObject(other);
  return *this;
}

JavaObject::JavaObject(JavaObject&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
  if (this != &other) {
    // Takes over the current reference and deletes it when this block ends, by which time ref_
    // already holds the new one.
    JavaObject old(std::move(*this));
    ref_ = std::exchange(other.ref_, nullptr);
  }
  return *this;
}

JavaObject JavaObject::FromLocal(_jobject* local) {
  JavaObject object;
  if (local == nullptr) return object;
  // A local reference dies with its frame, so a global one is made to keep. The local one is not
  // deleted here; that stays with the caller or its LocalFrame.
  if (JNIEnv* env = jni::Env()) object.ref_ = env->NewGlobalRef(local);
  return object;
}

JavaObject JavaObject::CallObject(std::string_view method, std::string_view returnClass,
                                  std::initializer_list<JavaArg> args) const {
  return detail::Invoke(this, nullptr, method, detail::ReturnKind::Object, returnClass, args)
      .As<JavaObject>();
}

JavaArg JavaArg::Object(const JavaObject& object, std::string_view className) {
  JavaArg arg;
  arg.kind_ = Kind::Object;
  // Only the address is kept, so the object must outlive the argument. className has to be the
  // parameter type the Java method declares, not the object's actual class, because it goes into
  // the signature.
  arg.object_ = &object;
  arg.text_ = className;
  return arg;
}

std::string JavaArg::Descriptor() const {
  switch (kind_) {
    case Kind::Int:
      return "I";
    case Kind::Long:
      return "J";
    case Kind::Boolean:
      return "Z";
    case Kind::String:
      return "Ljava/lang/String;";
    case Kind::Object:
      break;
  }
  return "L" + InternalName(text_) + ";";
}

JavaClass JavaClass::Find(std::string_view name) {
  JavaClass found;
  JNIEnv* env = jni::Env();
  if (env == nullptr) {
    Log::Error("Java: no JVM runs to look up ", name);
    return found;
  }
  LocalFrame frame(env, 4);
  jclass local = env->FindClass(InternalName(name).c_str());
  if (jni::TakeException(env, [&] { return "looking up " + std::string(name); }) || local == nullptr)
    return found;
  found.name_ = name;
  // Name and class are set only after a successful lookup, so a failed one returns the class as it
  // was default-constructed.
  found.class_ = JavaObject::FromLocal(local);
  return found;
}

JavaObject JavaClass::CallStaticObject(std::string_view method, std::string_view returnClass,
                                       std::initializer_list<JavaArg> args) const {
  return detail::Invoke(nullptr, this, method, detail::ReturnKind::Object, returnClass, args)
      .As<JavaObject>();
}

namespace detail {

JavaValue Invoke(const JavaObject* target, const JavaClass* owner, std::string_view method,
                 ReturnKind returns, std::string_view returnClass, std::initializer_list<JavaArg> args) {
  JNIEnv* env = jni::Env();
  // A null target means a static call, and owner must then be non-null because the next check
  // dereferences it.
  const bool isStatic = target == nullptr;
  if (env == nullptr || (isStatic ? !*owner : !*target)) {
    Log::Error("Java: ", method, " called on ",
               env == nullptr ? "no JVM"
               : isStatic     ? "a missing class"
                              : "null");
    return EmptyValue(returns);
  }
  // Room for the strings made for the arguments, the target's class, the result, and what
  // reporting an exception takes.
  LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
  if (!frame.pushed()) {
    jni::TakeException(env, [&] { return "calling " + std::string(method); });
    return EmptyValue(returns);
  }

  // An int and a string argument with a boolean result give "(ILjava/lang/String;)Z". JNI matches
  // this text exactly, so a wrong class name makes the lookup fail even if the method exists.
  std::string signature = "(";
  for (const JavaArg& arg : args) signature += arg.Descriptor();
  signature += ")" + ReturnDescriptor(returns, returnClass);

  // For an instance this is its runtime class, so methods a subclass adds are found as well as
  // inherited ones.
  jclass type = isStatic ? static_cast<jclass>(owner->object().ref()) : env->GetObjectClass(target->ref());
  const auto where = [&] {
    return (isStatic ? owner->name() : jni::ClassNameOf(env, target->ref())) + "." + std::string(method) +
           signature;
  };
  // JNI wants a null-terminated name, which a string_view does not promise.
  const std::string name(method);
  jmethodID id = isStatic ? env->GetStaticMethodID(type, name.c_str(), signature.c_str())
                          : env->GetMethodID(type, name.c_str(), signature.c_str());
  // A failed lookup leaves a Java exception pending; it has to be taken before returning so that
  // it does not disturb the thread's next JNI call.
  if (id == nullptr) {
    jni::TakeException(env, where);
    return EmptyValue(returns);
  }

  std::vector<jvalue> values;
  values.reserve(args.size());
  for (const JavaArg& arg : args) {
    values.push_back(ToJava(env, arg));
    if (jni::TakeException(env, where)) return EmptyValue(returns);  // out of memory making a string
  }

  JavaValue result = CallMethod(env, isStatic ? nullptr : target->ref(), type, id, returns, values.data());
  // Replaces whatever CallMethod returned, since after an exception that may not be of the
  // requested kind.
  if (jni::TakeException(env, where)) return EmptyValue(returns);
  return result;
}

}  // namespace detail
}  // namespace engine::java
