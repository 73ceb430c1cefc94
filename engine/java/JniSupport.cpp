/*
 * Converts text between the engine's UTF-8 and Java's UTF-16, and turns a pending Java exception
 * into one error line in the log. Both text directions go through single code points, and what is
 * malformed becomes U+FFFD instead of failing the call. TakeException clears the exception first
 * and then asks the thrown object about itself through StringOf and ThrownAt, which clear whatever
 * their own calls raise. The functions keep no state and work on the JNIEnv they are given, which
 * must belong to the calling thread.
 */
#include "engine/java/JniSupport.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine::java::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The next code point of `text` at `pos`; U+FFFD for a malformed, overlong or surrogate sequence,
// which then stands for one byte.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
  // The cast matters where char is signed: a byte such as 0xE2 would otherwise be negative and
  // match none of the tests below. `pos` must be inside `text`, since the lead byte is read
  // unchecked.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the mask 0x0F, so c
  // starts as 2, becomes 0x82 and ends as 0x20AC.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      // Only one byte is skipped, so the byte that broke the sequence is read again as a possible
      // lead and no valid character after it is lost.
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF decodes
  // to 0x2F, below 0x80, and is refused as overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || IsSurrogate(c)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return c;
}

// Expects a code point up to 0x10FFFF that is no surrogate; ToUtf8 replaces lone ones first.
// U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Calls a no-argument method returning a String on `object`; empty when anything fails (the
// exception, if any, is cleared: this runs while another one is being reported).
std::string StringOf(JNIEnv* env, jobject object, const char* method) {
  jclass type = env->GetObjectClass(object);
  jmethodID id = env->GetMethodID(type, method, "()Ljava/lang/String;");
  env->DeleteLocalRef(type);
  if (id == nullptr) {
    // A failed lookup leaves a NoSuchMethodError pending, and it must go before further JNI calls
    // are made.
    env->ExceptionClear();
    return {};
  }
  auto text = static_cast<jstring>(env->CallObjectMethod(object, id));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  std::string result = text != nullptr ? ToUtf8(env, text) : "null";
  env->DeleteLocalRef(text);
  return result;
}

// "at Class.method(File.java:12)": where the exception was thrown; empty when unknown.
std::string ThrownAt(JNIEnv* env, jthrowable thrown) {
  jclass type = env->GetObjectClass(thrown);
  jmethodID id = env->GetMethodID(type, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
  env->DeleteLocalRef(type);
  if (id == nullptr) {
    env->ExceptionClear();
    return {};
  }
  auto frames = static_cast<jobjectArray>(env->CallObjectMethod(thrown, id));
  if (env->ExceptionCheck() || frames == nullptr) {
    env->ExceptionClear();
    return {};
  }
  std::string at;
  if (env->GetArrayLength(frames) > 0) {
    jobject top = env->GetObjectArrayElement(frames, 0);
    // The leading space lets TakeException append the result straight to the exception's text.
    at = " at " + StringOf(env, top, "toString");
    env->DeleteLocalRef(top);
  }
  env->DeleteLocalRef(frames);
  return at;
}

}  // namespace

jstring NewString(JNIEnv* env, std::string_view utf8) {
  std::vector<jchar> units;
  // Enough for any input: a unit takes at least one byte, and a four-byte sequence gives two
  // units.
  units.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, pos);
    if (c >= 0x10000) {
      // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into D83D and
      // DE00.
      units.push_back(static_cast<jchar>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(c));
    }
  }
  const jchar none = 0;  // an empty string still needs a valid pointer
  return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}

std::string ToUtf8(JNIEnv* env, jstring text) {
  if (text == nullptr) return {};
  const jsize length = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<size_t>(length));
  // Copies the units into our own buffer, so there is nothing to release afterwards.
  env->GetStringRegion(text, 0, length, units.data());
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (IsSurrogate(c)) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool TakeException(JNIEnv* env, const std::function<std::string()>& where) {
  jthrowable thrown = env->ExceptionOccurred();
  if (thrown == nullptr) return false;
  // Cleared before anything else, because the calls below may not run with an exception pending;
  // `thrown` keeps the object reachable.
  env->ExceptionClear();
  // Throwable.toString: the class and the message ("java.lang.IllegalStateException: no ads").
  const std::string what = StringOf(env, thrown, "toString");
  const std::string at = ThrownAt(env, thrown);
  env->DeleteLocalRef(thrown);
  // `where` is called only here, so callers pay for building the description only when something
  // was thrown.
  Log::Error("Java: ", where(), " threw ", what.empty() ? "an exception" : what, at);
  return true;
}

std::string ClassNameOf(JNIEnv* env, jobject object) {
  if (object == nullptr) return {};
  jclass type = env->GetObjectClass(object);
  // `type` is itself a java.lang.Class object, so getName is found on it and gives the dotted
  // form, such as "java.lang.String".
  std::string name = StringOf(env, type, "getName");
  env->DeleteLocalRef(type);
  return name;
}

}  // namespace engine::java::jni
