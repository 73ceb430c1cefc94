#include "engine/java/JavaProxy.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/java/JniSupport.h"

namespace engine::java {
namespace {

constexpr const char* kHandlerClass = "bombclear/bridge/NativeInvocationHandler";

// The handlers of live proxies by handle. Main thread only: Java threads reach it through the
// queue. Handles are never reused, so a call for a destroyed proxy finds nothing.
struct Registry {
  int64_t lastHandle = 0;
  std::unordered_map<int64_t, std::shared_ptr<JavaProxy::Handler>> handlers;
};

// Never destroyed, like the JVM: a proxy held by a static object may go after it at exit.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

void Deliver(int64_t handle, const std::string& method, const std::vector<JavaValue>& args) {
  auto& handlers = TheRegistry().handlers;
  auto it = handlers.find(handle);
  if (it == handlers.end()) return;
  const std::shared_ptr<JavaProxy::Handler> handler = it->second;  // the handler may destroy its proxy
  (*handler)(method, args);
}

// What the bridge needs to read the boxed arguments of a call, looked up once at start.
struct BoxedTypes {
  jclass integerClass = nullptr, longClass = nullptr, booleanClass = nullptr, stringClass = nullptr;
  jmethodID intValue = nullptr, longValue = nullptr, booleanValue = nullptr;
};

BoxedTypes& Boxed() {
  static BoxedTypes types;
  return types;
}

JavaValue FromJava(JNIEnv* env, jobject value) {
  const BoxedTypes& boxed = Boxed();
  if (value == nullptr) return {};
  if (env->IsInstanceOf(value, boxed.stringClass)) return jni::ToUtf8(env, static_cast<jstring>(value));
  JavaValue result;
  if (env->IsInstanceOf(value, boxed.integerClass)) {
    result = static_cast<int32_t>(env->CallIntMethod(value, boxed.intValue));
  } else if (env->IsInstanceOf(value, boxed.longClass)) {
    result = static_cast<int64_t>(env->CallLongMethod(value, boxed.longValue));
  } else if (env->IsInstanceOf(value, boxed.booleanClass)) {
    result = env->CallBooleanMethod(value, boxed.booleanValue) == JNI_TRUE;
  } else {
    return JavaObject::FromLocal(value);
  }
  // Unboxing cannot throw, but JNI wants the check before the next call all the same. (No log
  // line: this runs on the plug-in's thread.)
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return result;
}

// NativeInvocationHandler.post, on the Java thread that called the proxy: copies the call out of
// Java and queues it for the main thread.
void JNICALL Post(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
  try {
    std::string name = jni::ToUtf8(env, method);
    std::vector<JavaValue> values;
    const jsize count = args != nullptr ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
      jobject arg = env->GetObjectArrayElement(args, i);
      values.push_back(FromJava(env, arg));
      env->DeleteLocalRef(arg);
    }
    MainThreadQueue::Post(
        [handle, name = std::move(name), values = std::move(values)] { Deliver(handle, name, values); });
  } catch (const std::exception& e) {
    // Nothing may unwind into the JVM. The call is lost; the main thread's log says so if it can.
    try {
      MainThreadQueue::Post([handle, what = std::string(e.what())] {
        Log::Error("Java: a call on native proxy ", handle, " was dropped: ", what);
      });
    } catch (const std::exception&) {
    }
  }
}

jclass GlobalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (local == nullptr) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

}  // namespace

namespace jni {

bool RegisterProxyNatives(JNIEnv* env, std::string* error) {
  BoxedTypes& boxed = Boxed();
  boxed.integerClass = GlobalClass(env, "java/lang/Integer");
  boxed.longClass = GlobalClass(env, "java/lang/Long");
  boxed.booleanClass = GlobalClass(env, "java/lang/Boolean");
  boxed.stringClass = GlobalClass(env, "java/lang/String");
  if (boxed.integerClass != nullptr && boxed.longClass != nullptr && boxed.booleanClass != nullptr) {
    boxed.intValue = env->GetMethodID(boxed.integerClass, "intValue", "()I");
    boxed.longValue = env->GetMethodID(boxed.longClass, "longValue", "()J");
    boxed.booleanValue = env->GetMethodID(boxed.booleanClass, "booleanValue", "()Z");
  }
  jclass handler = env->FindClass(kHandlerClass);
  bool ok = false;
  if (handler != nullptr && boxed.intValue != nullptr && boxed.longValue != nullptr &&
      boxed.booleanValue != nullptr) {
    JNINativeMethod post{const_cast<char*>("post"),
                         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
                         reinterpret_cast<void*>(&Post)};
    ok = env->RegisterNatives(handler, &post, 1) == JNI_OK;
  }
  env->DeleteLocalRef(handler);
  if (!ok) {
    TakeException(env, [] { return std::string("preparing the bridge's proxies"); });
    *error = std::string("the bridge's class ") + kHandlerClass + " cannot be prepared";
  }
  return ok;
}

}  // namespace jni

JavaProxy::JavaProxy(std::string_view interfaceName, Handler handler) {
  const JavaClass iface = JavaClass::Find(interfaceName);
  const JavaClass factory = JavaClass::Find("bombclear.bridge.NativeInvocationHandler");
  if (!iface || !factory) return;
  Registry& registry = TheRegistry();
  const int64_t handle = ++registry.lastHandle;
  object_ = factory.CallStaticObject("create", "java.lang.Object",
                                     {JavaArg::Object(iface.object(), "java.lang.Class"), handle});
  if (!object_) return;
  handle_ = handle;
  registry.handlers[handle] = std::make_shared<Handler>(std::move(handler));
}

JavaProxy::~JavaProxy() {
  Release();
}

JavaProxy::JavaProxy(JavaProxy&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), object_(std::move(other.object_)) {}

JavaProxy& JavaProxy::operator=(JavaProxy&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, 0);
    object_ = std::move(other.object_);
  }
  return *this;
}

void JavaProxy::Release() {
  if (handle_ != 0) TheRegistry().handlers.erase(handle_);
  handle_ = 0;
  object_ = JavaObject();
}

}  // namespace engine::java
