#pragma once

// What the bridge's own files share about JNI. Nothing outside engine/java includes this (or
// jni.h): the game sees JavaVm, JavaObject, JavaClass and JavaProxy.

#include <jni.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine::java::jni {

// The JNI environment of the calling thread, attaching the thread to the JVM first if it is not
// (it is detached again when it ends). Null when no JVM runs.
JNIEnv* Env();

// Java strings are UTF-16; the game's text is UTF-8. Malformed input on either side becomes
// U+FFFD. (JNI's own "UTF" functions use a modified UTF-8 that differs for characters outside the
// Basic Multilingual Plane and for NUL, hence these.)
jstring NewString(JNIEnv* env, std::string_view utf8);
std::string ToUtf8(JNIEnv* env, jstring text);

// If a Java exception is pending: clears it, logs it as an error that says where it happened
// (`where` gives "com.pelmora.NativePluginBase.getDeviceID()Ljava/lang/String;"; it is asked only
// once the exception is cleared, so it may call into Java) and returns true.
bool TakeException(JNIEnv* env, const std::function<std::string()>& where);

// The Java name of an object's class ("com.pelmora.NativePluginBase"); empty on failure.
std::string ClassNameOf(JNIEnv* env, jobject object);

// Registers the proxies' native method on the bridge's handler class; called once by JavaVm::Start.
bool RegisterProxyNatives(JNIEnv* env, std::string* error);

}  // namespace engine::java::jni
