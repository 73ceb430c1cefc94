#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaObject.h"

namespace engine::java {

// A Java object implementing a Java interface whose calls reach C++: the way Java code (a
// plug-in) answers the game. Java may call the proxy on any of its threads; the call is queued
// (engine::MainThreadQueue) and reaches the handler on the engine's main thread when the next frame
// drains the queue, never while a Java thread runs. Calls made on the main thread itself wait
// for the queue too, so answers keep the order they were given in.
//
// The interface's methods must return nothing (void): the Java caller cannot wait for the main
// thread. Arguments arrive as JavaValues (int, long, boolean and String as themselves).
// Create, use and destroy a proxy on the main thread. Once it is destroyed its Java object may
// live on (the plug-in may keep it), but calls on it are dropped, queued ones included.
class JavaProxy {
 public:
  using Handler = std::function<void(const std::string& method, const std::vector<JavaValue>& args)>;

  JavaProxy() = default;
  // A proxy for the interface of Java name `interfaceName` ("com.pelmora.NativeDelegate"); its
  // object is empty, with an error in the log, when there is no such interface or no JVM runs.
  JavaProxy(std::string_view interfaceName, Handler handler);
  ~JavaProxy();
  JavaProxy(JavaProxy&& other) noexcept;
  JavaProxy& operator=(JavaProxy&& other) noexcept;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const JavaObject& object() const { return object_; }

 private:
  void Release();

  int64_t handle_ = 0;  // 0: none
  JavaObject object_;
};

}  // namespace engine::java
