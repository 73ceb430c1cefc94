#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/localization/CultureInfo.h"

namespace PelPlugin::Localization {

// A number handed to the text formatter: an integer of any width, or a float or double (which
// differ in the significant digits their general form shows: 7 and 15).
struct FormatNumber {
  enum class Kind { Integer, Float, Double };
  Kind kind = Kind::Integer;
  bool negative = false;
  uint64_t magnitude = 0;  // integers
  double real = 0;         // float and double

  static FormatNumber Signed(int64_t value);
  static FormatNumber Unsigned(uint64_t value);
  static FormatNumber Of(float value);
  static FormatNumber Of(double value);
};

// Appends `number` written with the format `spec` (the text after the colon of a format item) in
// `culture`. Supported:
//   ""           general form (integers in full, float 7 and double 15 significant digits)
//   G/g[n]       general form with n significant digits
//   D/d[n]       integers only, at least n digits
//   F/f[n]       fixed point with n decimals (2 when n is left out)
//   N/n[n]       as F, with group separators
//   custom       '0' (digit or zero), '#' (digit if any), one '.', ',' between integer
//                placeholders (grouping), other characters, '…' / "…" quotes and \ escapes
//                copied as they are: "00", "0.00", "#,##0", "0.# s"
// Rounding is half away from zero on the exact value of the number. Anything else (other
// standard letters, precision above 99, D on a fraction, sections ';', '%', exponents "E0",
// scaling commas) returns false with a reason in `error` and appends nothing.
bool AppendFormattedNumber(std::string& out, const FormatNumber& number, std::string_view spec,
                           const CultureInfo& culture, std::string& error);

}  // namespace PelPlugin::Localization
