#pragma once

#include <string>

namespace PelPlugin::Data::Json {

// The general number format of the JSON layer: the value rounded to 7 (float) or 15 (double)
// significant digits, trailing zeros dropped, '.' as the decimal point; plain notation when the
// decimal exponent e satisfies -5 < e < 7 (float) / 15 (double), otherwise d.dddE+XX with at
// least two exponent digits. NaN and the infinities give "NaN", "Infinity", "-Infinity".
void AppendGeneral(std::string& out, float value);
void AppendGeneral(std::string& out, double value);

// The same text written at `out`, which has room for kGeneralTextMax characters; gives its end.
constexpr size_t kGeneralTextMax = 32;
char* WriteGeneral(char* out, float value);
char* WriteGeneral(char* out, double value);

template <class T>
std::string GeneralText(T value) {
  std::string text;
  AppendGeneral(text, value);
  return text;
}

}  // namespace PelPlugin::Data::Json
