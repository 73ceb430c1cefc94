/*
 * Reads booleans, integers and floating-point values out of text, giving no value unless the whole
 * trimmed text fits. Integer text goes to std::from_chars almost as it stands, while
 * floating-point text is first checked and rewritten by Normalize. No state is kept between calls.
 */
#include "foundation/json/TextParsing.h"

#include <charconv>
#include <cmath>
#include <string>

namespace PelPlugin::Data::Json {

namespace {

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Only `text` is folded, and only A to Z, so `lower` must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use: "12x" yields 12 but leaves `end` short
  // of the text, so it is refused. A number outside T's range sets `ec`.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Checks the decimal notation and returns it without group separators and leading '+'.
std::optional<std::string> Normalize(std::string_view text) {
  text = Trim(text);
  std::string plain;
  plain.reserve(text.size());
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "," do not.
  size_t digits = 0;
  // Commas are dropped wherever they stand among the integer digits: "1,234.5" becomes "1234.5".
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ','); ++i) {
    if (text[i] == ',') continue;
    plain += text[i];
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    plain += '.';
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) plain += text[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    size_t exponent_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponent_digits) plain += text[i];
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return plain;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
  std::optional<std::string> plain = Normalize(text);
  if (!plain) return std::nullopt;
  const char* first = plain->data();
  const char* last = first + plain->size();
  T value{};
  auto [end, ec] = std::from_chars(first, last, value);
  // `end` needs no check, because Normalize lets through only complete decimal notation; it also
  // keeps out "inf" and "nan", which from_chars would accept.
  if (ec == std::errc()) return value;
  if (ec == std::errc::result_out_of_range) {
    // Too small for the type rounds to zero; too large fails.
    long double wide = std::strtold(first, nullptr);
    // The error code is the same for both directions, so the magnitude decides: as a double,
    // "-1e-400" gives -0.0 and "1e400" gives no value.
    if (std::fabs(wide) < 1) return static_cast<T>(std::signbit(wide) ? -0.0 : 0.0);
  }
  return std::nullopt;
}

}  // namespace

std::optional<bool> ParseBoolText(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

// "2147483648" gives no value here but fits ParseInt64Text.
std::optional<int32_t> ParseInt32Text(std::string_view text) {
  return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseInt64Text(std::string_view text) {
  return ParseInteger<int64_t>(text);
}
std::optional<float> ParseFloatText(std::string_view text) {
  return ParseFloating<float>(text);
}
std::optional<double> ParseDoubleText(std::string_view text) {
  return ParseFloating<double>(text);
}

}  // namespace PelPlugin::Data::Json
