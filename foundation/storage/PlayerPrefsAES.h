#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace PelPlugin::Security {

// Protected preferences: a typed key-value store over the engine's string preferences in which
// neither names nor values are readable on the device. Each name is stored as the MD5 digest of
// its UTF-8 bytes (32 lower-case hex digits), each value as the AES text (Base64) of its text form
// under the build's "AESKey" asset. Non-string values are stored as text: integers in decimal,
// floats and doubles in their shortest round-trip form, bools as "True"/"False".
//
// A getter returns `opt` when nothing or an empty value is stored, when the stored value cannot be
// deciphered (not Base64, not whole blocks, another key) and when its text does not parse as the
// type. Storing an empty string therefore reads back as `opt`, and trailing NUL characters of a
// value are lost (the cipher's zero padding). Without the key asset setters store nothing and
// getters return `opt`; an error is logged.
class PlayerPrefsAES {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int32_t value);
  static void SetLong(std::string_view key, int64_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetDouble(std::string_view key, double value);
  static void SetBool(std::string_view key, bool value);

  static std::string GetString(std::string_view key, std::string_view opt = {});
  // Decimal with an optional sign; surrounding white space is ignored.
  static int32_t GetInt(std::string_view key, int32_t opt = 0);
  static int64_t GetLong(std::string_view key, int64_t opt = 0);
  // Decimal with an optional sign and exponent; surrounding white space is ignored.
  static float GetFloat(std::string_view key, float opt = 0.0f);
  static double GetDouble(std::string_view key, double opt = 0.0);
  // "true" or "false" in any letter case; surrounding white space is ignored.
  static bool GetBool(std::string_view key, bool opt = false);

  // The name under which `key` is stored in the engine's preferences.
  static std::string StoredName(std::string_view key);
};

}  // namespace PelPlugin::Security
