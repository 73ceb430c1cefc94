#include "engine/java/JavaVm.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/java/JniSupport.h"

namespace engine::java {
namespace {

// The JNI version the bridge asks for: every JVM from Java 8 on offers it.
constexpr jint kJniVersion = JNI_VERSION_1_8;

struct VmState {
  JavaVM* vm = nullptr;
  std::optional<std::string> failure;  // why the one start failed
};

// Never destroyed: the JVM runs until the process ends, and Java objects held by static objects
// are released while statics go away.
VmState& State() {
  static VmState* state = new VmState;
  return *state;
}

std::filesystem::path LibJvmOf(const std::filesystem::path& javaHome) {
  return javaHome / "lib" / "server" / "libjvm.so";
}

// Detaches a thread that the bridge attached, when the thread ends.
struct ThreadDetacher {
  JavaVM* vm = nullptr;
  ~ThreadDetacher() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};

std::string JoinClassPath(const JavaVm::Options& options) {
  std::string path = BOMBCLEAR_BRIDGE_JAR;
  for (const auto& entry : options.classPath) path += ":" + entry.string();
  return path;
}

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

// Loads the first libjvm that offers JNI_CreateJavaVM. The library stays loaded for the process.
CreateJavaVm LoadLibJvm(std::string* error) {
  const auto candidates = JavaVm::LibJvmCandidates();
  if (candidates.empty()) {
    *error = "no Java runtime found (no libjvm.so under $JAVA_HOME, " BOMBCLEAR_JDK_HOME " or /usr/lib/jvm)";
    return nullptr;
  }
  std::string reasons;
  for (const auto& file : candidates) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
      reasons += std::string(reasons.empty() ? "" : "; ") + dlerror();
      continue;
    }
    if (void* create = dlsym(library, "JNI_CreateJavaVM")) {
      Log::Info("Java: loaded ", file.string());
      return reinterpret_cast<CreateJavaVm>(create);
    }
    reasons += (reasons.empty() ? "" : "; ") + file.string() + " has no JNI_CreateJavaVM";
    dlclose(library);
  }
  *error = "no Java runtime could be loaded: " + reasons;
  return nullptr;
}

bool CreateVm(const JavaVm::Options& options, std::string* error) {
  if (!std::filesystem::is_regular_file(BOMBCLEAR_BRIDGE_JAR)) {
    *error = "the bridge's classes are missing (" BOMBCLEAR_BRIDGE_JAR ")";
    return false;
  }
  CreateJavaVm create = LoadLibJvm(error);
  if (create == nullptr) return false;

  std::vector<std::string> texts = {
      "-Djava.class.path=" + JoinClassPath(options),
      // The JVM leaves SIGINT, SIGTERM, SIGHUP and SIGQUIT to the game, whose window turns them
      // into a quit request. (It still handles SIGSEGV and the like, which it raises on purpose
      // for null checks and safepoints: nothing may take those from it once it runs.)
      "-Xrs",
      // No performance-data file under /tmp for every run of the game.
      "-XX:-UsePerfData",
      // A plug-in host needs no parallel collector: one collector thread, a smaller footprint.
      "-XX:+UseSerialGC",
  };
  texts.insert(texts.end(), options.jvmOptions.begin(), options.jvmOptions.end());
  std::vector<JavaVMOption> jvmOptions;
  for (auto& text : texts) jvmOptions.push_back({text.data(), nullptr});

  JavaVMInitArgs args{};
  args.version = kJniVersion;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (status != JNI_OK) {
    *error = "the JVM did not start (JNI_CreateJavaVM answered " + std::to_string(status) + ")";
    return false;
  }
  State().vm = vm;
  if (!jni::RegisterProxyNatives(env, error)) {
    State().vm = nullptr;  // unusable; the process cannot make another
    return false;
  }
  Log::Info("Java: JVM started, class path ", JoinClassPath(options));
  return true;
}

}  // namespace

bool JavaVm::Start(const Options& options, std::string* error) {
  VmState& state = State();
  if (state.vm != nullptr) return true;
  if (!state.failure) {
    std::string reason;
    if (CreateVm(options, &reason)) return true;
    state.failure = reason;
  }
  if (error != nullptr) *error = *state.failure;
  return false;
}

bool JavaVm::IsRunning() {
  return State().vm != nullptr;
}

std::vector<std::filesystem::path> JavaVm::LibJvmCandidates() {
  std::vector<std::filesystem::path> ordered;
  if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
    ordered.push_back(LibJvmOf(home));
  }
  ordered.push_back(LibJvmOf(BOMBCLEAR_JDK_HOME));
  ordered.push_back(LibJvmOf("/usr/lib/jvm/default-java"));
  std::vector<std::filesystem::path> installed;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/jvm", ec)) {
    installed.push_back(LibJvmOf(entry.path()));
  }
  std::sort(installed.begin(), installed.end());
  ordered.insert(ordered.end(), installed.begin(), installed.end());

  // Existing files only, each once (the /usr/lib/jvm names are often links to one another).
  std::vector<std::filesystem::path> found;
  std::vector<std::filesystem::path> seen;
  for (const auto& file : ordered) {
    const auto real = std::filesystem::weakly_canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) continue;
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
    seen.push_back(real);
    found.push_back(file);
  }
  return found;
}

namespace jni {

JNIEnv* Env() {
  JavaVM* vm = State().vm;
  if (vm == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) return env;
  // A thread of the game's own that calls into Java: attached as a daemon, so that it never
  // holds the JVM up, and detached when it ends.
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    Log::Error("Java: a thread could not be attached to the JVM");
    return nullptr;
  }
  thread_local ThreadDetacher detacher;
  detacher.vm = vm;
  return env;
}

}  // namespace jni
}  // namespace engine::java
