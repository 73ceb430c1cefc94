#include "foundation/json/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace PelPlugin::Data::Json {

namespace {

// Lays out the significant digits `digits` (no trailing zeros) of a value d.ddd x 10^exponent.
void Layout(std::string& out, bool negative, const char* digits, int count, int exponent, int precision) {
  char text[48];
  char* p = text;
  if (negative) *p++ = '-';
  if (exponent > -5 && exponent < precision) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) *p++ = i < count ? digits[i] : '0';
      if (count > exponent + 1) {
        *p++ = '.';
        for (int i = exponent + 1; i < count; ++i) *p++ = digits[i];
      }
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int i = -1; i > exponent; --i) *p++ = '0';
      for (int i = 0; i < count; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    int magnitude = std::abs(exponent);
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, text + sizeof text, magnitude).ptr;
  }
  out.append(text, static_cast<size_t>(p - text));
}

template <class T>
void Append(std::string& out, T value, int precision) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0" : "0";
    return;
  }
  // Correctly rounded digits of the exact binary value: "d.ddddddde+XX".
  char sci[48];
  auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, precision - 1);
  const char* p = sci;
  bool negative = *p == '-';
  if (negative) ++p;
  char digits[24];
  int count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;
  Layout(out, negative, digits, count, exponent, precision);
}

}  // namespace

void AppendGeneral(std::string& out, float value) {
  Append(out, value, 7);
}
void AppendGeneral(std::string& out, double value) {
  Append(out, value, 15);
}

}  // namespace PelPlugin::Data::Json
