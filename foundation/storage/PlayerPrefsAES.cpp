/*
 * Stores typed values as enciphered text in the engine's string preferences, under hashed names.
 * The typed setters turn their value into text and go through SetString, which enciphers before it
 * stores. The getters go through ReadText, which deciphers, and the typed ones then parse the
 * text; a failure at any of these steps ends in the caller's default. No values are cached here,
 * so a getter reads and deciphers again on each call.
 */
#include "foundation/storage/PlayerPrefsAES.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/json/NumberFormat.h"
#include "foundation/storage/AESUtil.h"
#include "foundation/storage/MD5Util.h"

namespace PelPlugin::Security {
namespace {

// The stored text of `key`, deciphered; nullopt when nothing usable is stored.
std::optional<std::string> ReadText(std::string_view key) {
  const std::string stored = engine::PlayerPrefs::GetString(PlayerPrefsAES::StoredName(key), "");
  // The default passed above is the empty text, so a missing name and a stored empty text look the
  // same here, and neither is logged.
  if (stored.empty()) return std::nullopt;
  auto text = AESUtil::DefaultDecrypt(stored);
  if (!text) {
    engine::Log::Error("[PlayerPrefsAES] stored value of ", key, " cannot be deciphered");
    return std::nullopt;
  }
  return text;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// `text` parsed whole as a number of type T after trimming; a leading '+' is allowed. Floating
// values are decimal digits with an optional exponent: the words "nan" and "inf(inity)", which the
// number reader would also take, are no stored number.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars takes no leading plus, so it is dropped here: "+5" reads as 5. "+-5" keeps its plus
  // and is refused, as is a lone "+".
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if constexpr (std::is_floating_point_v<T>) {
    // Looking past one minus sign makes the test below catch "-inf" as well as "inf".
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.')) {
      return std::nullopt;
    }
  }
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // A value outside the range of T sets error, and leftover characters leave ptr short of the end:
  // "3000000000" as int32_t and "12abc" both give nullopt.
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (MD5Util::EqualIgnoreCase(text, "true")) return true;
  if (MD5Util::EqualIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

// Integers in decimal; floats and doubles in the general format (7 or 15 significant digits).
template <typename T>
std::string NumberText(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return Data::Json::GeneralText(value);
  } else {
    // The longest int64_t text has 20 characters with its sign, so to_chars cannot run out of room
    // and its error needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
}

// T is deduced from opt, so the type of a getter's default picks the parser.
template <typename T>
T Get(std::string_view key, T opt) {
  const auto text = ReadText(key);
  if (!text) return opt;
  return ParseNumber<T>(*text).value_or(opt);
}

}  // namespace

std::string PlayerPrefsAES::StoredName(std::string_view key) {
  return MD5Util::GetMD5(key);
}

void PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
  // Enciphering comes before the store, so a failure here leaves the earlier stored value as it
  // was.
  const auto stored = AESUtil::DefaultEncrypt(value);
  if (!stored) {
    engine::Log::Error("[PlayerPrefsAES] cannot encipher the value of ", key, "; nothing stored");
    return;
  }
  engine::PlayerPrefs::SetString(StoredName(key), *stored);
}

void PlayerPrefsAES::SetInt(std::string_view key, int32_t value) {
  SetString(key, NumberText(value));
}
void PlayerPrefsAES::SetLong(std::string_view key, int64_t value) {
  SetString(key, NumberText(value));
}
void PlayerPrefsAES::SetFloat(std::string_view key, float value) {
  SetString(key, NumberText(value));
}
void PlayerPrefsAES::SetDouble(std::string_view key, double value) {
  SetString(key, NumberText(value));
}
void PlayerPrefsAES::SetBool(std::string_view key, bool value) {
  // ParseBool ignores letter case, so the capitals read back.
  SetString(key, value ? "True" : "False");
}

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view opt) {
  auto text = ReadText(key);
  return text ? std::move(*text) : std::string(opt);
}

int32_t PlayerPrefsAES::GetInt(std::string_view key, int32_t opt) {
  return Get(key, opt);
}
int64_t PlayerPrefsAES::GetLong(std::string_view key, int64_t opt) {
  return Get(key, opt);
}
float PlayerPrefsAES::GetFloat(std::string_view key, float opt) {
  return Get(key, opt);
}
double PlayerPrefsAES::GetDouble(std::string_view key, double opt) {
  return Get(key, opt);
}

bool PlayerPrefsAES::GetBool(std::string_view key, bool opt) {
  const auto text = ReadText(key);
  if (!text) return opt;
  return ParseBool(*text).value_or(opt);
}

}  // namespace PelPlugin::Security
