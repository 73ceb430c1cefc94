#pragma once

#include <cstddef>
#include <string>

namespace PelPlugin::Data::Json {

// The general number format of the JSON layer: the value rounded to 7 (float) or 15 (double)
// significant digits, trailing zeros dropped, '.' as the decimal point; plain notation when the
// decimal exponent e satisfies -5 < e < 7 (float) / 15 (double), otherwise d.dddE+XX with at
// least two exponent digits. NaN and the infinities give "NaN", "Infinity", "-Infinity".
void AppendGeneral(std::string& out, float value);
void AppendGeneral(std::string& out, double value);

// How the text of a whole number ends: as the general format has it ("100"), or with ".0" added
// ("100.0"), which is how the JSON writer marks a floating-point number.
enum class WholeText { Plain, PointZero };

// The same text written at `out`, which has room for kGeneralTextMax characters (more than the
// text takes: the digits are copied in fixed blocks); gives its end.
constexpr size_t kGeneralTextMax = 48;
char* WriteGeneral(char* out, float value, WholeText whole = WholeText::Plain);
char* WriteGeneral(char* out, double value, WholeText whole = WholeText::Plain);

template <class T>
std::string GeneralText(T value) {
  std::string text;
  AppendGeneral(text, value);
  return text;
}

}  // namespace PelPlugin::Data::Json
