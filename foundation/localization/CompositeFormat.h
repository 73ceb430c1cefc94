#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/localization/CultureInfo.h"
#include "foundation/localization/NumberFormat.h"

namespace PelPlugin::Localization {

// One argument of a text with marks: a number (formatted by the item's format), or a text or
// truth value (written as they are, "True"/"False", whatever format the item names).
class FormatArg {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)  // NOLINT: implicit by design
      : value_(std::is_signed_v<T> ? FormatNumber::Signed(static_cast<int64_t>(value))
                                   : FormatNumber::Unsigned(static_cast<uint64_t>(value))) {}
  FormatArg(float value) : value_(FormatNumber::Of(value)) {}                           // NOLINT
  FormatArg(double value) : value_(FormatNumber::Of(value)) {}                          // NOLINT
  FormatArg(bool value) : value_(std::string(value ? "True" : "False")) {}              // NOLINT
  FormatArg(char value) : value_(std::string(1, value)) {}                              // NOLINT
  FormatArg(const char* value) : value_(std::string(value != nullptr ? value : "")) {}  // NOLINT
  FormatArg(std::string_view value) : value_(std::string(value)) {}                     // NOLINT
  FormatArg(std::string value) : value_(std::move(value)) {}                            // NOLINT

  const std::variant<FormatNumber, std::string>& value() const { return value_; }

 private:
  std::variant<FormatNumber, std::string> value_;
};

struct FormatResult {
  std::string text;   // the formatted text; empty when the format is bad
  std::string error;  // why the format is bad; empty on success
  bool ok() const { return error.empty(); }
};

// Composite formatting: "{index[,alignment][:format]}" items replaced by the arguments, "{{" and
// "}}" written as single braces. The alignment pads with spaces to that many characters, on the
// left when positive, on the right when negative. Number formats: see AppendFormattedNumber.
// A bad format (a lone brace, a mark without a number, an index with no argument, an unsupported
// number format) gives an error and no text; it never throws.
FormatResult Format(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args);

}  // namespace PelPlugin::Localization
