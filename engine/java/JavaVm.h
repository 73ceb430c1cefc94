#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::java {

// The process's one Java virtual machine, embedded. Nothing of Java is loaded until Start: the
// game links no libjvm and a plain start maps none. Start loads libjvm of an installed JDK or JRE
// with dlopen and creates the JVM on the calling thread, which must be the engine's main thread:
// calls into Java are made there, and answers from Java threads are handed back to it
// (JavaProxy). A JVM cannot be created twice in a process, so the first Start decides the class
// path for good.
class JavaVm {
 public:
  struct Options {
    // Jars and class folders besides the bridge's own classes, which always come first.
    std::vector<std::filesystem::path> classPath;
    // Further options for the JVM ("-Xcheck:jni", "-Xmx64m").
    std::vector<std::string> jvmOptions;
  };

  // True when the JVM runs (also when it already ran: `options` are then ignored). False, with
  // the reason in `error`, when no libjvm can be loaded or the JVM does not start; a failed start
  // is final for the process, and later calls give the same reason.
  static bool Start(const Options& options, std::string* error);
  static bool IsRunning();

  // The libjvm files Start tries, in order: $JAVA_HOME's, that of the JDK the game was built
  // with, the system's default Java, then every JVM under /usr/lib/jvm. Only existing files.
  static std::vector<std::filesystem::path> LibJvmCandidates();
};

}  // namespace engine::java
